// VirtualClock: the tests' clock, in which time advances only when the program waits, and then
// jumps straight to the next thing that can happen (a scheduled event, a deadline), so that
// time-outs of many seconds take no real time and every run gives the same result. Tests install
// it with ClockScope; it lives in the test support library vx_sys_testing, never in what ships.
//
// A loop that waits for no time again and again, with no event due and no input coming, never
// ends in virtual time: a VirtualClock ends the process after kSpinWaits such waits in a row, on
// a line naming the last wait's caller, instead of letting it spin until a time-out. So does a
// loop that only reads the clock, kSpinReads times with no wait, no time passing, no event and
// no input between them (it waits for a time that never comes).
//
// A test that waits on a loop of its own can set a bound (setBound): a wait that would take the
// clock past it ends the process on a line naming the wait's caller, so that a loop whose own
// limit is broken fails at once instead of running on in virtual time until the test's time-out.
//
// installedVirtualClock(): the process's clock when it is a VirtualClock, else null.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "platform/sys/clock.h"

namespace plat {

class VirtualClock final : public Clock {
public:
    using EventId = std::uint64_t;

    // Waits in a row in which nothing happened (no time passed, no event ran, no input came)
    // that make a spin: far more than any loop that waits on its own deadline needs.
    static constexpr std::uint32_t kSpinWaits = 100000;
    // Reads of the clock in a row in which nothing happened, not even a wait.
    static constexpr std::uint32_t kSpinReads = 10000000;

    // Starts at the given calendar time (default: Monday 2 March 1998, 14:05:09 UTC).
    explicit VirtualClock(std::int64_t startEpochMs = 888847509000);

    std::uint64_t monotonicMs() override {
        if (++idleReads_ >= kSpinReads) endSpinOfReads();
        return now_;
    }
    std::int64_t epochMs() override { return epochBase_ + static_cast<std::int64_t>(now_); }
    void sleepMs(std::uint32_t ms, CallSite caller = CallSite::current()) override {
        waitUntil(now_ + ms, caller);
    }
    bool waitForInput(std::uint64_t deadlineMs, const std::function<void(std::uint64_t ms)>& wait,
                      CallSite caller = CallSite::current()) override;
    // The waiting side took input (read it from a port): the waits of no length before it were a
    // loop taking input, not a spin.
    void inputArrived() { idleWaits_ = idleReads_ = 0; }
    // No wait may take the clock past atMs (monotonic).
    void setBound(std::uint64_t atMs) { bound_ = atMs; }
    // Sets the calendar clock forward or back by ms, as an administrator or a time daemon does;
    // the monotonic clock does not move.
    void stepCalendar(std::int64_t ms) { epochBase_ += ms; }

    // Runs fn when the clock reaches atMs (monotonic); events at the same time run in the order
    // they were scheduled. An event in the past runs at the next advance.
    EventId schedule(std::uint64_t atMs, std::function<void()> fn);
    void cancel(EventId id);
    // The time of the earliest scheduled event, or UINT64_MAX when there is none.
    std::uint64_t nextEventMs() const;

    // Advances to t, running every event due on the way (the clock reads each event's time while
    // it runs). Never goes back. Not a wait: it is never taken for a spin.
    void advanceTo(std::uint64_t t);
    // Advances event by event until ready() holds or the deadline is reached; returns ready().
    bool runUntil(std::uint64_t deadlineMs, const std::function<bool()>& ready);

private:
    // A wait until t (UINT64_MAX: nothing can happen), counted towards a spin.
    void waitUntil(std::uint64_t t, const CallSite& caller);
    [[noreturn]] void endSpinOfReads() const;

    std::uint64_t now_ = 0;
    std::int64_t epochBase_;
    std::uint32_t idleWaits_ = 0;
    std::uint32_t idleReads_ = 0;
    std::uint64_t bound_ = UINT64_MAX;
    EventId nextId_ = 1;
    std::multimap<std::uint64_t, std::pair<EventId, std::function<void()>>> events_;
};

VirtualClock* installedVirtualClock();

}  // namespace plat
