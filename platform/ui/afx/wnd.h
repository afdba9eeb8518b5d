// CWnd: a C++ object attached to a window of the core.
//
// A CWnd attached to a window (Attach, or created by the framework: dialogs, pages, sheets) is
// that window's handler: the window's messages reach WindowProc, which routes control
// notifications through the message maps and passes the rest to the core's default procedure.
// It stays attached until the window is destroyed, then m_hWnd goes back to null.
//
// Wrappers: GetDlgItem returns the CWnd attached to the control when there is one (a
// DDX_Control member), else a wrapper owned by this window, valid as long as this window exists.
// FromHandle does the same for any window, with wrappers the application releases at idle time
// when no modal loop runs (CWinApp::OnIdle).
//
// Every operation accepts a CWnd without a window and then fails like the core's functions do
// (FALSE, 0, an empty text).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/afx/message_map.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"

class CDataExchange;

class CWnd : public ui::WindowHandler {
public:
    // Attributes
    HWND m_hWnd = nullptr;

    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    ~CWnd() override;

    HWND GetSafeHwnd() const { return m_hWnd; }
    // The attached object of a window, null when it has none.
    static CWnd* FromHandlePermanent(HWND hwnd);
    // The attached object, else a temporary wrapper (null only for a null handle).
    static CWnd* FromHandle(HWND hwnd);

    CWnd* GetDlgItem(int id) const;
    CWnd* GetParent() const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

    // Operations
    BOOL Attach(HWND hwnd);  // FALSE when this is attached already or the window has an object
    HWND Detach();
    BOOL DestroyWindow();

    void SetWindowText(std::string_view text) { ::SetWindowText(m_hWnd, text); }
    std::string GetWindowText() const { return ::GetWindowText(m_hWnd); }
    void GetWindowText(std::string& text) const { text = GetWindowText(); }
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    // Clears the remove styles, then sets the add styles; FALSE when the style did not change.
    BOOL ModifyStyle(DWORD remove, DWORD add) { return ::ModifyStyle(m_hWnd, remove, add); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    BOOL RedrawWindow(UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) {
        return ::RedrawWindow(m_hWnd, nullptr, nullptr, flags);
    }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessage(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::PostMessage(m_hWnd, message, wParam, lParam);
    }

    // Exchanges the fields with the controls through DoDataExchange: save TRUE reads the
    // controls into the fields (and validates), FALSE puts the fields into the controls.
    // Returns FALSE when a validation failed; the user has been told, and the fields exchanged
    // before the failing one keep their new values.
    BOOL UpdateData(BOOL save = TRUE);

    // Overridables
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }
    // Offered a message before it is dispatched; nonzero when it was consumed.
    virtual BOOL PreTranslateMessage(MSG* msg) {
        (void)msg;
        return FALSE;
    }
    // The window's messages; what a class does not handle goes to the base's WindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // A WM_COMMAND: nonzero when a message map entry handled it.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // A WM_NOTIFY: nonzero when handled, with the message's result in *result.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The dialog keys of a key message for this window or a descendant (IsDialogMessage).
    BOOL PreTranslateInput(MSG* msg);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    }

    // Implementation
public:
    LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) final;
    // Releases them (CWinApp::OnIdle, ~CWinApp); safe also at exit, after other statics have gone.
    static void deleteTemporaries();

private:
    mutable std::map<HWND, std::unique_ptr<CWnd>> m_childWrappers;
};
