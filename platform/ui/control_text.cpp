/*
 * Copies captions out of controls by asking for the count and then for each row by index, so the
 * results do not follow later changes. Combo and list boxes share one loop that differs only in
 * message numbers; tab strips need their own because their text travels in a TCITEM.
 */
#include "platform/ui/control_text.h"

#include <algorithm>

namespace ui {

namespace {

std::vector<std::string> rows(HWND h, UINT countMessage, UINT lengthMessage, UINT textMessage) {
    std::vector<std::string> result;
    const int count = static_cast<int>(SendMessage(h, countMessage));
    for (int i = 0; i < count; ++i) {
        const LRESULT length = SendMessage(h, lengthMessage, static_cast<WPARAM>(i));
        // Leaves room for the terminator, which the resize below cuts off: length 5 gives 6 bytes,
        // then 5 again. An error length of -1 counts as 0 and yields an empty row.
        std::string row(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
        SendMessage(h, textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(row.data()));
        row.resize(row.size() - 1);
        result.push_back(std::move(row));
    }
    return result;
}

}  // namespace

std::vector<std::string> comboItems(HWND combo) {
    return rows(combo, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

std::vector<std::string> listItems(HWND list) {
    return rows(list, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
}

std::vector<std::string> tabItems(HWND tabs) {
    std::vector<std::string> result;
    const int count = static_cast<int>(SendMessage(tabs, TCM_GETITEMCOUNT));
    for (int i = 0; i < count; ++i) {
        // Zero-filled, so a request that writes nothing gives an empty caption.
        char text[256] = {};
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessage(tabs, TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        result.emplace_back(text);
    }
    return result;
}

}  // namespace ui
