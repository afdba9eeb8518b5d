// A program whose application object is made before its first temporary window wrapper, as a
// module's global one is: it must exit cleanly, releasing the wrapper (and its child's) after the
// statics made later have gone.
#include "platform/ui/afx/win_app.h"
#include "platform/ui/afx/wnd.h"
#include "tests/support/ui/core_hooks.h"

namespace {

CWinApp theApp("exit.dll");

}  // namespace

int main() {
    HWND window = ::CreateWindow(WC_DIALOG, "Host", WS_POPUP, 0, 0, 100, 100, nullptr, 0);
    ::CreateWindow(WC_EDIT, "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 14, window, 7);
    CWnd* host = CWnd::FromHandle(window);
    return host != nullptr && host->GetDlgItem(7) != nullptr && ui::temporaryWrapperCount() == 1
               ? 0
               : 2;
}
