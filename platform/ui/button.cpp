#include "platform/ui/button.h"

namespace ui::detail {

namespace {

// The types are values within the masked bits, not separate flags, so they are compared with ==
// and not tested with &.
DWORD kind(const Window& w) { return w.style & BS_TYPEMASK; }

}  // namespace

LRESULT Button::handle(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool group = kind(w) == BS_GROUPBOX;
    switch (message) {
        case WM_GETDLGCODE:
            if (group) return DLGC_STATIC;
            if (kind(w) == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (kind(w) == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            return DLGC_BUTTON;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (group) return 0;
            SetFocus(w.handle);
            pressed_ = true;
            return 0;
        case WM_LBUTTONUP:
            // A press that slid off before its release does nothing.
            if (pressed_ && lParam != RELEASED_ELSEWHERE) click(w);
            pressed_ = false;
            return 0;
        case WM_CHAR:
            // A blank in pasted text is text: it presses nothing.
            if (wParam == ' ' && !group && !(lParam & CHAR_PASTED)) click(w);
            return 0;
        case BM_CLICK:
            if (!group && IsWindowEnabled(w.handle)) click(w);
            return 0;
        case BM_GETCHECK:
            return static_cast<LRESULT>(check_);
        case BM_SETCHECK:
            if (check_ != wParam) invalidate(w.handle);
            check_ = wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
            return 0;
        default:
            return defaultProc(w, message, wParam, lParam);
    }
}

void Button::click(Window& w) {
    if (kind(w) == BS_AUTOCHECKBOX) {
        check_ = check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        invalidate(w.handle);
    }
    // Comes after the flip, so a handler that asks for BM_GETCHECK gets the new tick.
    notifyParent(w, BN_CLICKED);
}

}  // namespace ui::detail
