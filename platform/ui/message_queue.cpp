/*
 * Posted messages and the backend's input share one queue in the core state. GetMessage and
 * PeekMessage both draw on nextMessage, which makes the quit, paint and timer messages on demand
 * once that queue is empty. When there is nothing at all, GetMessage runs the idle work and then
 * waits, and a request to end leaves that wait as an exception.
 */
#include "platform/ui/message_queue.h"

// The thread's message queue: posting, taking (queued messages, then WM_QUIT, then paints, then
// timer ticks), dispatching.
#include <algorithm>

#include "platform/sys/clock.h"
#include "platform/ui/backend.h"
#include "platform/ui/core_state.h"
#include "platform/ui/end_request.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/window_table.h"

namespace ui::detail {

CoreState& core() {
    static CoreState state;
    return state;
}

void waitForInput() {
    // Checked before the wait so that a request already there is not slept on, and after it for
    // one that came meanwhile.
    throwIfEndRequested();
    backend().waitForInput(core().timers.nextDueMs());
    throwIfEndRequested();
}

void dropMessagesFor(HWND hwnd) {
    std::erase_if(core().queue, [&](const Queued& q) { return q.msg.hwnd == hwnd; });
}

namespace {

MSG makeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = plat::clock().tickMs();
    return msg;
}

// Resolves the target of queued input; false when nothing accepts it now.
bool deliverable(Queued& q) {
    if (q.kind == Queued::Kind::Posted) return true;
    if (q.kind == Queued::Kind::KeyInput) {
        // A key gets its window when it is looked at, not when it was queued, so it follows a
        // focus moved by the messages before it. The changed kind keeps that window if this was
        // only a peek.
        q.msg.hwnd = GetFocus() ? GetFocus() : GetActiveWindow();
        q.kind = Queued::Kind::Input;
    }
    return ui::acceptsInput(q.msg.hwnd);
}

bool nextMessage(MSG* msg, bool remove) {
    CoreState& c = core();
    while (!c.queue.empty()) {
        if (!deliverable(c.queue.front())) {
            // Refused input is gone for good, even on a peek; left at the front it would block all
            // behind it.
            c.queue.pop_front();
            continue;
        }
        *msg = c.queue.front().msg;
        if (remove) c.queue.pop_front();
        return true;
    }
    // A flag, not a queue entry: messages posted after PostQuitMessage still come before the quit.
    if (c.quitPosted) {
        *msg = makeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(c.quitCode), 0);
        if (remove) c.quitPosted = false;
        return true;
    }
    // Taking the message does not clear the damage, DispatchMessage does. A loop that fails to
    // dispatch it gets WM_PAINT again and again, and no timer tick gets through.
    if (HWND h = damagedWindow()) {
        *msg = makeMessage(h, WM_PAINT, 0, 0);
        return true;
    }
    if (auto tick = c.timers.due(plat::clock().monotonicMs(), remove)) {
        *msg = *tick;
        return true;
    }
    return false;
}

}  // namespace

void postInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    core().queue.push_back(Queued{makeMessage(hwnd, message, wParam, lParam),
                                  hwnd ? Queued::Kind::Input : Queued::Kind::KeyInput});
}

void dropTypeAhead() {
    backend().discardTypeAhead();
    std::erase_if(core().queue, [](const Queued& q) { return q.kind != Queued::Kind::Posted; });
}

}  // namespace ui::detail

using namespace ui::detail;

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!find(hwnd)) return FALSE;
    core().queue.push_back(Queued{makeMessage(hwnd, message, wParam, lParam)});
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    core().quitPosted = true;
    core().quitCode = exitCode;
}

BOOL PeekMessage(MSG* msg, UINT removeFlags) {
    if (!msg) return FALSE;
    return nextMessage(msg, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessage(MSG* msg) {
    if (!msg) return FALSE;
    while (!nextMessage(msg, true)) {
        ui::runIdle();
        // Idle work may have posted a message or damaged a window; without this second look it
        // could sit until the wait ends.
        if (nextMessage(msg, true)) break;
        waitForInput();
    }
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    return msg &&
           (msg->message == WM_KEYDOWN || msg->message == WM_CHAR || msg->message == WM_SYSCHAR);
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg || (!msg->hwnd && msg->message != WM_TIMER)) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // A tick taken before KillTimer is dropped: the callback may rely on the timer running.
        if (!core().timers.exists(msg->hwnd, msg->wParam)) return 0;
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    // Cleared before the procedure runs, so that damage made during painting is kept for another
    // WM_PAINT.
    if (msg->message == WM_PAINT) {
        // Taken: the damage is gone whether or not the window paints (no endless WM_PAINT).
        if (Window* w = find(msg->hwnd)) w->damaged = false;
    }
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    // A null hwnd passes, for a timer without a window; an unknown handle gets no timer.
    if (hwnd && !find(hwnd)) return 0;
    return core().timers.set(hwnd, id, elapseMs, proc, plat::clock().monotonicMs());
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) { return core().timers.kill(hwnd, id) ? TRUE : FALSE; }
