// The windowing core: windows, their procedures, relations, texts, styles and painting.
//
// Everything runs on one thread and nothing is locked. Windows live in one table of the process
// (the vx_ui library); a handle names a window until DestroyWindow and is never reused, so every
// function below accepts a stale or null handle and then fails (returns 0, FALSE, an empty text)
// without touching anything.
//
// A window's messages go to its WindowHandler when one is set (the framework's CWnd), otherwise
// to the built-in procedure of its class; a handler passes what it does not handle on to
// DefWindowProc, which runs the built-in procedure.
#pragma once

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
// Whether the window or one of its descendants looks different since it was last painted: its
// state changed. A repaint asked for with InvalidateRect or RedrawWindow alone changes nothing.
bool changedSincePainted(HWND hwnd);
// Whether the window is a message box.
bool isMessageBox(HWND hwnd);

}  // namespace ui

// Creation and destruction. The rectangle is in dialog units. A WS_CHILD window's parent is its
// container; a top-level window's "parent" is its owner. Returns null for an unknown parent.
HWND CreateWindow(std::string_view className, std::string_view text, DWORD style, int x, int y,
                  int cx, int cy, HWND parent, int id);
// Destroys the window and its children (WM_DESTROY to each, children first), its timers, and
// the messages queued for them. Returns FALSE for a stale handle.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// Runs the window's procedure at once (the queued messages: message_queue.h).
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// The built-in procedure of the window's class.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Relations.
HWND GetDlgItem(HWND dialog, int id);  // a direct child with that id
int GetDlgCtrlID(HWND hwnd);
HWND GetParent(HWND hwnd);  // the container of a child, the owner of a top-level window
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetActiveWindow();                // the topmost visible, enabled top-level window
BOOL IsChild(HWND parent, HWND hwnd);  // hwnd is a descendant of parent

// Text.
BOOL SetWindowText(HWND hwnd, std::string_view text);
int GetWindowText(HWND hwnd, char* buffer,
                  int size);  // copies at most size - 1 bytes; returns them
int GetWindowTextLength(HWND hwnd);
std::string GetWindowText(HWND hwnd);
BOOL SetDlgItemText(HWND dialog, int id, std::string_view text);

// Styles and state; none of these draws.
LONG_PTR GetWindowLong(HWND hwnd, int index);
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value);  // returns the previous value
BOOL ModifyStyle(HWND hwnd, DWORD remove, DWORD add);          // FALSE when nothing changed
BOOL ShowWindow(HWND hwnd, int command);                       // returns whether it was visible
BOOL EnableWindow(HWND hwnd, BOOL enable);                     // returns whether it was disabled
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
