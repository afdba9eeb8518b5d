// CWinApp: the module's application object.
//
// One per module, made at load time; AfxGetApp() returns it while it exists. Its name is the
// caption of every message box (AfxMessageBox). While it exists it is the core's message filter
// and idle handler, so the modal loops offer it their window messages (PreTranslateMessage)
// and their idle time (OnIdle); the host's own loop does the same through the module's exports.
#pragma once

#include <string>

#include "platform/ui/window.h"

class CWinApp {
public:
    // Attributes
    const char* m_pszAppName;

    explicit CWinApp(const char* appName);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    // Operations
    // The busy cursor, counted: it shows from the first Begin until the balancing End. An End
    // without a Begin does nothing.
    void BeginWaitCursor();
    void EndWaitCursor();
    int WaitCursorCount() const { return m_nWaitCursorCount; }

    // Overridables
    // Module start: nonzero when the module may be used.
    virtual BOOL InitInstance() { return TRUE; }
    // Module end: the exit code.
    virtual int ExitInstance() { return 0; }
    // Nonzero when the module's own windows consumed the message (the dialog keys of its dialogs
    // and sheets), which must then be neither translated nor dispatched. A thread message (no
    // window) has no handler in the module and counts as handled; a message for a window of
    // someone else is not.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Idle work, count 0, 1, 2, ... while the queue stays empty; nonzero while more is wanted.
    // 0 paints what waits to be painted in the framework's windows; 1 releases the temporary
    // window wrappers (CWnd::FromHandle) when no modal loop runs, since a loop's code may hold
    // one.
    virtual BOOL OnIdle(long count);

    // Implementation
private:
    std::string m_appName;
    int m_nWaitCursorCount = 0;
};

// The application object, null when there is none.
CWinApp* AfxGetApp();
