#include "platform/ui/afx/win_app.h"

#include <cassert>

#include "platform/ui/afx/wnd.h"
#include "platform/ui/modal_loop.h"

namespace {

CWinApp* theApp = nullptr;

// Paints the damage of the framework's windows among hwnd and its descendants.
void updateFrameworkWindows(HWND hwnd) {
    if (CWnd::FromHandlePermanent(hwnd) != nullptr) ::UpdateWindow(hwnd);
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        updateFrameworkWindows(child);
    }
}

}  // namespace

CWinApp* AfxGetApp() { return theApp; }

CWinApp::CWinApp(const char* appName) : m_appName(appName != nullptr ? appName : "") {
    assert(theApp == nullptr && "one application object per module");
    m_pszAppName = m_appName.c_str();
    theApp = this;
    // The loops' own thread messages stay with the core; only window messages are offered.
    ui::setMessageFilter(
        [this](MSG& msg) { return msg.hwnd != nullptr && PreTranslateMessage(&msg) != FALSE; });
    ui::setIdleHandler([this](long count) { return OnIdle(count) != FALSE; });
}

CWinApp::~CWinApp() {
    ui::setMessageFilter(nullptr);
    ui::setIdleHandler(nullptr);
    while (m_nWaitCursorCount > 0) EndWaitCursor();
    CWnd::deleteTemporaries();
    theApp = nullptr;
}

void CWinApp::BeginWaitCursor() {
    ++m_nWaitCursorCount;
    ui::pushBusyCursor();
}

void CWinApp::EndWaitCursor() {
    if (m_nWaitCursorCount == 0) return;
    --m_nWaitCursorCount;
    ui::popBusyCursor();
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
    if (msg->hwnd == nullptr) return TRUE;
    // From the window up to its top-level window: the first framework window that consumes it.
    for (HWND hwnd = msg->hwnd; hwnd != nullptr;) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
            wnd != nullptr && wnd->PreTranslateMessage(msg)) {
            return TRUE;
        }
        if ((::GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) == 0) break;
        hwnd = ::GetParent(hwnd);
    }
    return FALSE;
}

BOOL CWinApp::OnIdle(long count) {
    if (count == 0) {
        if (ui::windowsDamaged())
            for (HWND hwnd : ui::topLevelWindows()) updateFrameworkWindows(hwnd);
        return TRUE;
    }
    if (count == 1 && ui::modalDepth() == 0) CWnd::deleteTemporaries();
    return FALSE;
}
