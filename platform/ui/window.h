// The windowing core: windows, messages, timers, modal loops and message boxes.
//
// Everything runs on one thread and nothing is locked. Windows live in one table of the process
// (the vx_ui library); a handle names a window until DestroyWindow and is never reused, so every
// function below accepts a stale or null handle and then fails (returns 0, FALSE, an empty text)
// without touching anything.
//
// Messages: SendMessage runs the window's procedure at once; PostMessage queues. GetMessage and
// PeekMessage take, in this order, a queued message, a WM_PAINT for a window with damage, a
// WM_TIMER for a due timer. So WM_TIMER is made only when nothing else waits, and a timer never
// has two ticks waiting. When nothing is there GetMessage lets the backend wait for input until
// the next timer is due (backend.h); with a plat::VirtualClock that wait jumps straight there.
//
// A window's messages go to its WindowHandler when one is set (the framework's CWnd), otherwise
// to the built-in procedure of its class; a handler passes what it does not handle on to
// DefWindowProc, which runs the built-in procedure.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/messages.h"
#include "platform/ui/styles.h"
#include "platform/ui/win_types.h"

namespace ui {

// Receives the messages of the windows it is set on.
class WindowHandler {
public:
    virtual ~WindowHandler() = default;
    // Handles one message; returns its result. Pass what is not handled to DefWindowProc.
    virtual LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// Sets (or with null, removes) the handler of a window; returns the previous one. The handler
// must outlive its window or be removed before it goes.
WindowHandler* setWindowHandler(HWND hwnd, WindowHandler* handler);
WindowHandler* windowHandler(HWND hwnd);

// The class name the window was created with ("Button", "#32770", ...).
std::string windowClass(HWND hwnd);
// The window's rectangle in dialog units, relative to its parent (screen for top-level windows).
RECT windowRect(HWND hwnd);
// All windows that have no parent, in creation order (the backends' roots).
std::vector<HWND> topLevelWindows();
// The children of a window in creation order (the dialog's tab order).
std::vector<HWND> childWindows(HWND hwnd);
// Whether any window waits to be painted.
bool windowsDamaged();
// The template a dialog was made from (0 for other windows), and whether it is a message box.
int dialogTemplateId(HWND hwnd);
bool isMessageBox(HWND hwnd);
// Whether a modal loop runs for the window (and has not been ended yet).
bool inModalLoop(HWND hwnd);

// Offered every message before the modal loops dispatch it (the framework's
// PreTranslateMessage): returns true when it consumed the message. Null removes it.
void setMessageFilter(std::function<bool(MSG&)> filter);
// Idle work of the loops (the framework's OnIdle): called with 0, 1, 2, ... each time a loop
// finds its queue empty, until it returns false. Null removes it.
void setIdleHandler(std::function<bool(long count)> idle);
// Runs the idle handler as a loop does when its queue is empty (for the host's own loop).
void runIdle();

// The busy cursor: shown while at least one push is outstanding; the backend hears each change.
void pushBusyCursor();
void popBusyCursor();
bool busyCursorShown();

// Ends every running modal loop at once (each returns code). The abort ends by itself once the
// outermost of them has returned; until then a loop that starts ends at once too. Does nothing
// when no loop runs.
void abortModalLoops(INT_PTR code);
// As abortModalLoops, and every loop that starts later ends at once as well, until endAbortMode();
// the scripted user does this after a failure, so that a failing test returns.
void holdAbortMode(INT_PTR code);
void endAbortMode();
// The depth of nested modal loops now running.
int modalDepth();

// A label's text as shown: "&&" becomes "&", a single "&" is dropped and marks the next
// character as the mnemonic (its index in the shown text, -1 when none).
struct Label {
    std::string text;
    int mnemonicIndex = -1;
};
Label parseLabel(std::string_view text);
// A window's label: its text parsed, or as it is for a static with SS_NOPREFIX.
Label windowLabel(HWND hwnd);

}  // namespace ui

// Creation and destruction. The rectangle is in dialog units. A WS_CHILD window's parent is its
// container; a top-level window's "parent" is its owner. Returns null for an unknown parent.
HWND CreateWindow(std::string_view className, std::string_view text, DWORD style, int x, int y, int cx,
                  int cy, HWND parent, int id);
// Destroys the window and its children (WM_DESTROY to each, children first), its timers, and
// the messages queued for them. Returns FALSE for a stale handle.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// Messages.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostThreadMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void PostQuitMessage(int exitCode);
// Waits for the next message; returns FALSE for WM_QUIT, TRUE otherwise.
BOOL GetMessage(MSG* msg);
// Takes (PM_REMOVE) or looks at (PM_NOREMOVE) the next message without waiting; FALSE when none.
BOOL PeekMessage(MSG* msg, UINT removeFlags);
// Key messages arrive from the backends already as WM_KEYDOWN and WM_CHAR; returns TRUE for a
// key message, which needs no translation.
BOOL TranslateMessage(const MSG* msg);
// Runs the window's procedure for the message; a WM_TIMER with a TIMERPROC calls the callback
// (window, WM_TIMER, id, tick time) instead, if the timer still exists.
LRESULT DispatchMessage(const MSG* msg);
// The dialog's keyboard navigation (Tab, Shift+Tab, Enter, Esc, Space, arrows, Alt+mnemonic).
// Returns TRUE when the message belonged to the dialog or one of its descendants (it is then
// handled or dispatched already), FALSE otherwise.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
// The built-in procedure of the window's class.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The modifier keys of the key message being handled: negative while the key is down.
short GetKeyState(int virtualKey);

// Timers. SetTimer returns the id (a new one when hwnd is null), 0 on failure; setting an
// existing (hwnd, id) again restarts it. Disabled windows get their ticks too.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Relations.
HWND GetDlgItem(HWND dialog, int id);  // a direct child with that id
int GetDlgCtrlID(HWND hwnd);
HWND GetParent(HWND hwnd);              // the container of a child, the owner of a top-level window
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetActiveWindow();                 // the topmost visible, enabled top-level window
BOOL IsChild(HWND parent, HWND hwnd);   // hwnd is a descendant of parent

// Text.
BOOL SetWindowText(HWND hwnd, std::string_view text);
int GetWindowText(HWND hwnd, char* buffer, int size);  // copies at most size - 1 bytes; returns them
int GetWindowTextLength(HWND hwnd);
std::string GetWindowText(HWND hwnd);
BOOL SetDlgItemText(HWND dialog, int id, std::string_view text);
std::string GetDlgItemText(HWND dialog, int id);

// Styles and state; none of these draws.
LONG_PTR GetWindowLong(HWND hwnd, int index);
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value);  // returns the previous value
BOOL ModifyStyle(HWND hwnd, DWORD remove, DWORD add);          // FALSE when nothing changed
BOOL ShowWindow(HWND hwnd, int command);                        // returns whether it was visible
BOOL EnableWindow(HWND hwnd, BOOL enable);                      // returns whether it was disabled
BOOL IsWindowVisible(HWND hwnd);  // visible itself and all its containers
BOOL IsWindowEnabled(HWND hwnd);  // its own WS_DISABLED is clear
HWND SetFocus(HWND hwnd);         // returns the previous focus
HWND GetFocus();
BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy);
// Moves and sizes the window (unless SWP_NOMOVE, SWP_NOSIZE) and, unless SWP_NOZORDER, puts a
// child right after insertAfter among its siblings (HWND_TOP: first): the order Tab follows and
// children are drawn in. FALSE, changing nothing, for a stale handle or an insertAfter that is
// neither HWND_TOP nor a sibling.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

// Painting: InvalidateRect marks the window damaged (painted when the loop goes idle);
// UpdateWindow paints a damaged window at once; RedrawWindow invalidates (RDW_INVALIDATE, with
// RDW_ALLCHILDREN its descendants too) and with RDW_UPDATENOW paints at once.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, void* region, UINT flags);

// Dialogs. A modal loop runs until EndDialog (or abortModalLoops) and returns the end code; it
// disables the dialog's owner meanwhile and enables it again afterwards (only if it was enabled),
// dispatches timer ticks and input, offers messages to the filter and to IsDialogMessage, and
// runs the idle handler when the queue is empty. Loops nest to any depth. An exception thrown
// inside the loop (by a handler, a timer callback, the filter) passes out of it, and the loop
// leaves nothing behind: it no longer runs, the owner is enabled again, the dialog is hidden.
INT_PTR RunModalLoop(HWND dialog);
BOOL EndDialog(HWND dialog, INT_PTR result);

// A message box: the text, the caption, an OK (or OK/Cancel, Yes/No) button and the icon of the
// type; modal over owner (null: the active window). Returns the id of the button (IDOK ...), or
// the abort code when the loops are aborted. The box goes on an exception's way out too.
int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type);
