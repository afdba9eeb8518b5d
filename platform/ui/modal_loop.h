// Modal loops, the hooks they run (message filter, idle work), the busy cursor and the ending of
// every loop at once.
#pragma once

#include <functional>

#include "platform/ui/messages.h"
#include "platform/ui/win_types.h"

namespace ui {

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

// Ends every running modal loop at once (each returns code). The abort ends by itself once the
// outermost of them has returned; until then a loop that starts ends at once too. Does nothing
// when no loop runs.
void abortModalLoops(INT_PTR code);
// The depth of nested modal loops now running.
int modalDepth();

}  // namespace ui

// Dialogs. A modal loop runs until EndDialog (or abortModalLoops) and returns the end code; it
// disables the dialog's owner meanwhile and enables it again afterwards (only if it was enabled),
// dispatches timer ticks and input, offers messages to the filter and to IsDialogMessage, and
// runs the idle handler when the queue is empty. Loops nest to any depth. An exception thrown
// inside the loop (by a handler, a timer callback, the filter) passes out of it, and the loop
// leaves nothing behind: it no longer runs, the owner is enabled again, the dialog is hidden.
INT_PTR RunModalLoop(HWND dialog);
BOOL EndDialog(HWND dialog, INT_PTR result);
