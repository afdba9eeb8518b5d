// The state of the windowing core that several parts share: the thread's queue, the timers, the
// focus, the running modal loops and the hooks of the framework.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/ui/timer_list.h"
#include "platform/ui/window.h"

namespace ui::detail {

// A queued message. Input is checked when it is taken, as a person's input reaches only what
// accepts it then; key input goes to whatever has the focus at that moment.
struct Queued {
    enum class Kind { Posted, Input, KeyInput };
    MSG msg;
    Kind kind = Kind::Posted;
};

struct CoreState {
    std::deque<Queued> queue;
    bool quitPosted = false;
    int quitCode = 0;
    TimerList timers;
    HWND focus = nullptr;
    std::vector<HWND> modalLoops;  // innermost last
    bool aborting = false;
    INT_PTR abortCode = IDABORT;
    std::function<bool(MSG&)> filter;
    std::function<bool(long)> idle;
    int busyPushes = 0;
};

CoreState& core();

// Waits (through the backend) until input may have arrived or the next timer is due.
void waitForInput();
// Drops the queued messages of a window that goes away.
void dropMessagesFor(HWND hwnd);
// RunModalLoop, then DestroyWindow, on every way out (an exception passes through).
INT_PTR runModalAndDestroy(HWND dialog);
// Queues input (checked when taken); a null hwnd means the focus at that time.
void postInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Drops the input not yet taken, queued and unread by the backend: a box about to ask the user
// gets no answer typed before it showed.
void dropTypeAhead();

}  // namespace ui::detail
