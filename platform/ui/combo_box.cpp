#include "platform/ui/combo_box.h"

#include <algorithm>

namespace ui::detail {

LRESULT ComboBox::handle(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS | (dropped_ ? DLGC_WANTALLKEYS : 0);
        case WM_GETTEXT:
            return copyText(
                rows_.valid(rows_.selection()) ? rows_.at(rows_.selection()) : std::string(),
                reinterpret_cast<char*>(lParam), wParam);
        case WM_GETTEXTLENGTH:
            return rows_.valid(rows_.selection())
                       ? rows_.textLength(static_cast<WPARAM>(rows_.selection()))
                       : 0;
        case CB_ADDSTRING:
            invalidate(w.handle);
            return rows_.add(lParam ? reinterpret_cast<const char*>(lParam) : "");
        case CB_RESETCONTENT:
            rows_.clear();
            invalidate(w.handle);
            return 0;
        case CB_GETCOUNT:
            return rows_.count();
        case CB_GETCURSEL:
            return rows_.valid(rows_.selection()) ? rows_.selection() : CB_ERR;
        case CB_SETCURSEL: {
            const int before = rows_.selection();
            const bool selected = rows_.select(static_cast<int>(wParam));
            if (rows_.selection() != before) invalidate(w.handle);
            return selected ? static_cast<LRESULT>(static_cast<int>(wParam)) : CB_ERR;
        }
        case CB_GETLBTEXT:
            return rows_.copyRow(wParam, lParam);
        case CB_GETLBTEXTLEN:
            return rows_.textLength(wParam);
        case CB_SHOWDROPDOWN:
            drop(w, wParam != 0);
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return dropped_ ? TRUE : FALSE;
        case WM_LBUTTONDOWN:
            SetFocus(w.handle);
            if (lParam < 0) {
                drop(w, !dropped_);
            } else if (rows_.valid(static_cast<int>(lParam))) {
                drop(w, false);
                pick(w, static_cast<int>(lParam));
            }
            return 0;
        case WM_MOUSEWHEEL: {
            // The dropped list goes a row a notch, as with the arrows; a closed one stays.
            if (!dropped_) return 0;
            const int next = std::clamp(rows_.selection() - static_cast<int>(wParam), 0,
                                        std::max(0, rows_.count() - 1));
            if (rows_.valid(next) && next != rows_.selection()) pick(w, next);
            return 0;
        }
        case WM_KILLFOCUS:
            drop(w, false);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_F4 ||
                ((wParam == VK_DOWN || wParam == VK_UP) && (lParam & KEYMOD_ALT))) {
                drop(w, !dropped_);
            } else if (dropped_ && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
                drop(w, false);
            } else {
                // A closed list takes Left and Right as Up and Down.
                const WPARAM key = dropped_             ? wParam
                                   : wParam == VK_LEFT  ? VK_UP
                                   : wParam == VK_RIGHT ? VK_DOWN
                                                        : wParam;
                const int next = moveSelection(rows_.selection(), rows_.count(), key, 8);
                if (next != rows_.selection()) pick(w, next);
            }
            return 0;
        case WM_CHAR: {
            const int next = rows_.findByInitial(static_cast<char>(wParam));
            if (next >= 0 && next != rows_.selection()) pick(w, next);
            return 0;
        }
        default:
            return defaultProc(w, message, wParam, lParam);
    }
}

void ComboBox::pick(Window& w, int index) {
    rows_.select(index);
    invalidate(w.handle);
    notifyParent(w, CBN_SELCHANGE);
}

void ComboBox::drop(Window& w, bool dropped) {
    // Makes repeated requests silent: losing the focus with the list closed sends no CBN_CLOSEUP.
    if (dropped == dropped_) return;
    dropped_ = dropped;
    invalidate(w.handle);
    notifyParent(w, dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
}

}  // namespace ui::detail
