/*
 * Builds the panel's window and pumps messages between it and the applet until a quit message
 * arrives. Button presses, a double click in the list and the close box come back through
 * windowProc, which calls OpenApplet or Close; Close only posts the quit message, so the loop in
 * Run ends at a later GetMessage. The exports are held by reference and must outlive the window.
 */
#include "host/panel_window.h"

#include "platform/ui/dialog_navigation.h"
#include "platform/ui/message_queue.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 70;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

}  // namespace

PanelWindow::PanelWindow(const AppletExports& applet) : applet_(applet) {
    window_ = ::CreateWindow(WC_DIALOG, "Veltrix Control Panel", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                             0, 0, kWidth, kHeight, nullptr, 0);
    ui::setWindowHandler(window_, this);
    HWND applets = ::CreateWindow(WC_LISTBOX, "", kChild | WS_TABSTOP | WS_BORDER | LBS_NOTIFY, 8,
                                  6, 184, 12, window_, IDC_PANEL_APPLETS);
    ::SendMessage(applets, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kAppletName));
    ::SendMessage(applets, LB_SETCURSEL, 0, 0);
    ::CreateWindow(WC_STATIC, "Configuration and diagnostics of the ISDN terminal adapter.", kChild,
                   8, 22, 184, 10, window_, IDC_STATIC);
    ::CreateWindow(WC_STATIC, "", kChild, 8, 34, 184, 10, window_, IDC_PANEL_STATUS);
    ::CreateWindow(WC_BUTTON, "&Open", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 40, 50, 56, 14,
                   window_, IDC_PANEL_OPEN);
    ::CreateWindow(WC_BUTTON, "&Close", kChild | WS_TABSTOP | BS_PUSHBUTTON, 104, 50, 56, 14,
                   window_, IDCANCEL);
    ::SetFocus(applets);
}

PanelWindow::~PanelWindow() {
    // Detached first, so that destroying the window cannot call back into an object already being
    // torn down.
    ui::setWindowHandler(window_, nullptr);
    ::DestroyWindow(window_);
}

int PanelWindow::Run(bool openAtOnce) {
    if (openAtOnce) {
        // The request is posted, so the applet opens from inside the loop, on the same path as the
        // button.
        closeAfterApplet_ = true;
        ::PostMessage(window_, WM_COMMAND, IDC_PANEL_OPEN, 0);
    }
    MSG msg{};
    while (::GetMessage(&msg)) {
        // q ends the panel as its Close button does (the applet's own windows keep their keys).
        if (msg.message == WM_CHAR && (msg.wParam == 'q' || msg.wParam == 'Q') &&
            (msg.hwnd == window_ || ::IsChild(window_, msg.hwnd))) {
            Close();
            continue;
        }
        if (applet_.filterDllMsg(&msg) == FALSE && ::IsDialogMessage(window_, &msg) == FALSE) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        // Only looks, without removing: idle work runs once after a message that leaves the queue
        // empty, before GetMessage waits again.
        if (::PeekMessage(&msg, PM_NOREMOVE) == FALSE) {
            applet_.processDllIdle();
        }
    }
    return lastResult_ == 1 ? 0 : 1;
}

LRESULT PanelWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        // The high word tells the list's notifications apart, so merely moving the selection does
        // not open the applet.
        if (id == IDC_PANEL_OPEN || (id == IDC_PANEL_APPLETS && HIWORD(wParam) == LBN_DBLCLK)) {
            OpenApplet();
            return 0;
        }
        if (id == IDCANCEL) {
            Close();
            return 0;
        }
    }
    // Under Windows the default answer to WM_CLOSE destroys the window; handled here, it stays for
    // the destructor to destroy.
    if (message == WM_CLOSE) {
        Close();
        return 0;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

void PanelWindow::OpenApplet() {
    lastResult_ = applet_.isdnDllEntry(window_);
    ::SetDlgItemText(window_, IDC_PANEL_STATUS,
                     // Without OK the applet may still have stored settings with Apply.
                     lastResult_ == 1 ? "Settings stored in the modem."
                                      : "Closed without OK; applied settings stay.");
    if (closeAfterApplet_) {
        Close();
    }
}

void PanelWindow::Close() { ::PostQuitMessage(0); }
