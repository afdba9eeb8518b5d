/*
 * Holds the running timers in a plain list, each found by its window and id together. set stores
 * an absolute due time, nextDueMs gives the earliest one, and due builds the WM_TIMER message for
 * it. The caller passes in the current time, so the list reads no clock itself.
 */
#include "platform/ui/timer_list.h"

#include <algorithm>
#include <limits>

#include "platform/ui/messages.h"

namespace ui::detail {

UINT_PTR TimerList::set(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc,
                        std::uint64_t nowMs) {
    // A window-less timer gets an id of its own; the caller's id names nothing then.
    if (!hwnd) id = nextThreadTimerId_++;
    // A period of 0 would leave the timer due again at the very moment its tick is taken.
    const UINT period = std::max<UINT>(elapseMs, 1);
    for (Timer& t : timers_) {
        // Setting a running timer again replaces its period and callback and restarts the wait, so
        // a window and id pair is listed once.
        if (t.hwnd == hwnd && t.id == id) {
            t = Timer{hwnd, id, period, proc, nowMs + period};
            return id;
        }
    }
    timers_.push_back(Timer{hwnd, id, period, proc, nowMs + period});
    return id;
}

bool TimerList::kill(HWND hwnd, UINT_PTR id) {
    const auto it = std::find_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    return true;
}

void TimerList::killAll(HWND hwnd) {
    std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
}

bool TimerList::exists(HWND hwnd, UINT_PTR id) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
}

std::optional<MSG> TimerList::due(std::uint64_t nowMs, bool take) {
    Timer* first = nullptr;
    // The longest overdue timer wins, and on a tie the one earlier in the list.
    for (Timer& t : timers_)
        if (t.dueMs <= nowMs && (!first || t.dueMs < first->dueMs)) first = &t;
    if (!first) return std::nullopt;
    MSG msg;
    msg.hwnd = first->hwnd;
    msg.message = WM_TIMER;
    msg.wParam = first->id;
    msg.lParam = reinterpret_cast<LPARAM>(first->proc);
    msg.time = static_cast<DWORD>(nowMs);
    // The next period counts from now, not from the missed due time: a 1000 ms timer due at 5000
    // and taken at 5300 is next due at 6300. Without take the timer stays due and is found again.
    if (take) first->dueMs = nowMs + first->periodMs;
    return msg;
}

std::uint64_t TimerList::nextDueMs() const {
    std::uint64_t next = std::numeric_limits<std::uint64_t>::max();
    for (const Timer& t : timers_) next = std::min(next, t.dueMs);
    return next;
}

}  // namespace ui::detail
