/*
 * Supplies a dialog's default answers: button commands may end it, a close request becomes a
 * cancel command, and focus requests go through the keyboard helper.
 */
#include "platform/ui/dialog_proc.h"

#include "platform/ui/dialog_navigation.h"
#include "platform/ui/modal_loop.h"

namespace ui::detail {

LRESULT DialogProc::handle(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            // A child page does not end itself on a command, and notifications other than clicks
            // are ignored.
            if (w.isChild() || HIWORD(wParam) != BN_CLICKED) return 0;
            if (!w.messageBox) {
                if (id == IDOK || id == IDCANCEL) EndDialog(w.handle, id);
            } else if (GetDlgItem(w.handle, id)) {
                EndDialog(w.handle, id);
            } else if (id == IDCANCEL && GetDlgItem(w.handle, IDOK)) {
                // Esc on a box without Cancel is its OK; a Yes/No box must be answered.
                EndDialog(w.handle, IDOK);
            }
            return 0;
        }
        case WM_CLOSE:
            // Sends the same command as Esc, so closing a message box follows the rules above:
            // with only Yes and No it stays open.
            SendMessage(w.handle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDCANCEL), BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(w.handle, IDCANCEL)));
            return 0;
        case WM_INITDIALOG:
            // TRUE lets dialog creation put the focus on the first control able to take it.
            return TRUE;
        case WM_NEXTDLGCTL:
            if (lParam && IsChild(w.handle, reinterpret_cast<HWND>(wParam)))
                focusByKeyboard(reinterpret_cast<HWND>(wParam));
            return 0;
        default:
            return defaultProc(w, message, wParam, lParam);
    }
}

}  // namespace ui::detail
