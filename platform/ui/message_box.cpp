/*
 * Works out a size from the text, the icon and the buttons, centres the box over its owner,
 * creates the controls and runs the box until it ends. The type's bits are split by buttonsOf and
 * iconOf; textExtent estimates the text's room, on which the layout rests. All measures are in
 * dialog units, and the id of a button given at its creation is what the caller gets back for a
 * click on it.
 */
#include "platform/ui/message_box.h"

// Message boxes: a small dialog with the text, the icon of the type and its buttons, run modally.
#include <algorithm>

#include "platform/ui/core_state.h"
#include "platform/ui/window_table.h"

using namespace ui::detail;

namespace {

struct ButtonSpec {
    int id;
    const char* text;
};

std::vector<ButtonSpec> buttonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO:
            return {{IDYES, "&Yes"}, {IDNO, "&No"}};
        // Any type not listed above gets a single OK, so a box is never without a button.
        default:
            return {{IDOK, "OK"}};
    }
}

int iconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONSTOP:
            return IDI_HAND;
        case MB_ICONQUESTION:
            return IDI_QUESTION;
        case MB_ICONEXCLAMATION:
            return IDI_EXCLAMATION;
        case MB_ICONINFORMATION:
            return IDI_ASTERISK;
        default:
            return 0;
    }
}

// The text's extent in dialog units: its longest line and its line count, lines wrapped at 240.
POINT textExtent(std::string_view text) {
    int widest = 0;
    int lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further line break the end is the text's size, and start then passes it, which
        // ends the loop. An empty text still counts as one line.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const int width = static_cast<int>(end - start) * 4;
        widest = std::max(widest, std::min(width, 240));
        // 60 characters are 240 wide and take one line; 61 are 244 and take two.
        lines += 1 + width / 241;
        start = end + 1;
    }
    return POINT{std::max(widest, 60), lines * 8};
}

}  // namespace

int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type) {
    if (!owner) owner = GetActiveWindow();
    const std::vector<ButtonSpec> buttons = buttonsOf(type);
    const int icon = iconOf(type);
    const POINT extent = textExtent(text);
    const int textX = icon ? 41 : 11;
    // Buttons are 50 wide with gaps of 4: two take 2 * 54 - 4 = 104.
    const int buttonsWidth = static_cast<int>(buttons.size()) * 54 - 4;
    // The wider of text and buttons decides. Yes and No with an icon and a short text of 60 need
    // max(41 + 60 + 11, 104 + 22) = 126, and the buttons then start at 11.
    const int cx = std::max(textX + extent.x + 11, buttonsWidth + 22);
    const int cy = std::max(extent.y, icon ? 20 : 0) + 44;
    const RECT ownerRect = ui::windowRect(owner);
    const int x = ownerRect.left + ((ownerRect.right - ownerRect.left) - cx) / 2;
    const int y = ownerRect.top + ((ownerRect.bottom - ownerRect.top) - cy) / 2;

    const HWND box = CreateWindow(WC_DIALOG, caption, WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                                  std::max(x, 0), std::max(y, 0), cx, cy, owner, 0);
    if (!box) return 0;
    find(box)->messageBox = true;
    if (icon) {
        const HWND picture = CreateWindow(WC_STATIC, "", WS_CHILD | WS_VISIBLE | SS_ICON, 11, 11,
                                          20, 20, box, IDC_MSGBOX_ICON);
        SendMessage(picture, STM_SETIMAGE, static_cast<WPARAM>(icon));
    }
    CreateWindow(WC_STATIC, text, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, textX, 11,
                 extent.x, extent.y, box, IDC_MSGBOX_TEXT);
    int bx = (cx - buttonsWidth) / 2;
    HWND first = nullptr;
    for (const ButtonSpec& b : buttons) {
        // The first button is the default one and gets the focus below.
        const DWORD kind = first ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON;
        const HWND button =
            CreateWindow(WC_BUTTON, b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, bx, cy - 21,
                         50, 14, box, b.id);
        if (!first) first = button;
        bx += 54;
    }
    SetFocus(first);
    // Keys typed before the box appeared must not answer a question the user has not seen. Posted
    // messages stay in the queue.
    dropTypeAhead();
    return static_cast<int>(runModalAndDestroy(box));
}
