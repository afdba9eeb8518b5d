// The panel's own window and message loop, around the applet module's exports.
//
// The window ("Veltrix Control Panel") lists its applet, "Veltrix Server Modem"; a double click
// on it, Enter or the "Open" button runs the applet (IsdnDllEntry with this window). A "Close"
// button and q end the panel; a status line tells how the applet was last closed (with OK: its
// settings stored; otherwise it claims nothing, since Apply may have stored some). Run() runs the
// loop until the window is closed (Close, Esc, the close box) or, with
// openAtOnce, until the applet opened at start has returned. Every message goes first to
// FilterDllMsg, and only what the module did not take is dispatched; when the queue is empty the
// module gets its idle time (ProcessDllIdle). Run returns the exit status: 0 when the applet's
// last run returned 1, else 1 (also when it never ran).
#pragma once

#include "host/applet_module.h"
#include "platform/ui/window.h"

inline constexpr int IDC_PANEL_OPEN = 100;
inline constexpr int IDC_PANEL_STATUS = 101;
inline constexpr int IDC_PANEL_APPLETS = 102;
inline constexpr const char* kAppletName = "Veltrix Server Modem";

class PanelWindow final : public ui::WindowHandler {
public:
    explicit PanelWindow(const AppletExports& applet);
    ~PanelWindow() override;
    PanelWindow(const PanelWindow&) = delete;
    PanelWindow& operator=(const PanelWindow&) = delete;

    HWND hwnd() const { return window_; }
    int Run(bool openAtOnce);

    LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OpenApplet();
    void Close();

    const AppletExports& applet_;
    HWND window_ = nullptr;
    bool closeAfterApplet_ = false;
    int lastResult_ = 0;
};
