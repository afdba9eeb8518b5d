// The clocks of the platform layer.
//
// One interface, two implementations: RealClock reads the operating system's clocks; VirtualClock
// is a clock for tests in which time advances only when the program waits, and then jumps straight
// to the next thing that can happen (a scheduled event, a deadline), so that time-outs of many
// seconds take no real time and every run gives the same result.
//
// The whole process uses the clock that clock() returns; tests install a VirtualClock with
// ClockScope for their duration.
//
// A loop that waits for no time again and again, with no event due and no input coming, never
// ends in virtual time: a VirtualClock ends the process after kSpinWaits such waits in a row, on
// a line naming the last wait's caller, instead of letting it spin until a time-out.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/sys/call_site.h"

namespace plat {

class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds on a monotonic scale whose zero is arbitrary (the base of timeGetTime).
    virtual std::uint64_t monotonicMs() = 0;
    // Milliseconds since 1970-01-01 00:00:00 UTC (the calendar clock).
    virtual std::int64_t epochMs() = 0;
    // Waits ms milliseconds (pacing waits). caller names the wait in a VirtualClock's report of a
    // spin.
    virtual void sleepMs(std::uint32_t ms, CallSite caller = CallSite::current()) = 0;
    // Waits for input until deadlineMs (UINT64_MAX: no deadline), or less: whoever waits looks at
    // its input afterwards and asks again while it wants to wait on. wait(ms) is the caller's own
    // wait for its input in real time, at most ms (UINT64_MAX: without limit, 0: a look), ending
    // early when input came. A RealClock waits so, once, for the time left; a VirtualClock never
    // waits in real time: it moves to the next scheduled event or to the deadline, whichever
    // comes first, running what is due there. Returns false when nothing can happen any more (a
    // virtual clock with neither an event nor a deadline), else true.
    virtual bool waitForInput(std::uint64_t deadlineMs,
                              const std::function<void(std::uint64_t ms)>& wait,
                              CallSite caller = CallSite::current()) = 0;
    // The waiting side took input (read it from a port): the waits of no length before it were a
    // loop taking input, not a spin.
    virtual void inputArrived() {}
    // True for a VirtualClock.
    virtual bool isVirtual() const { return false; }

    // timeGetTime: the monotonic milliseconds, wrapping at 2^32.
    std::uint32_t tickMs() { return static_cast<std::uint32_t>(monotonicMs()); }
    // The calendar clock in whole seconds (time()).
    std::int64_t epochSeconds();
};

class RealClock final : public Clock {
public:
    std::uint64_t monotonicMs() override;
    std::int64_t epochMs() override;
    void sleepMs(std::uint32_t ms, CallSite caller = CallSite::current()) override;
    bool waitForInput(std::uint64_t deadlineMs, const std::function<void(std::uint64_t ms)>& wait,
                      CallSite caller = CallSite::current()) override;
};

class VirtualClock final : public Clock {
public:
    using EventId = std::uint64_t;

    // Waits in a row in which nothing happened (no time passed, no event ran, no input came)
    // that make a spin: far more than any loop that waits on its own deadline needs.
    static constexpr std::uint32_t kSpinWaits = 100000;

    // Starts at the given calendar time (default: Monday 2 March 1998, 14:05:09 UTC).
    explicit VirtualClock(std::int64_t startEpochMs = 888847509000);

    std::uint64_t monotonicMs() override { return now_; }
    std::int64_t epochMs() override { return epochBase_ + static_cast<std::int64_t>(now_); }
    void sleepMs(std::uint32_t ms, CallSite caller = CallSite::current()) override {
        waitUntil(now_ + ms, caller);
    }
    bool waitForInput(std::uint64_t deadlineMs, const std::function<void(std::uint64_t ms)>& wait,
                      CallSite caller = CallSite::current()) override;
    void inputArrived() override { idleWaits_ = 0; }
    bool isVirtual() const override { return true; }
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

    std::uint64_t now_ = 0;
    std::int64_t epochBase_;
    std::uint32_t idleWaits_ = 0;
    EventId nextId_ = 1;
    std::multimap<std::uint64_t, std::pair<EventId, std::function<void()>>> events_;
};

// The process's clock (a RealClock unless a ClockScope installed another).
Clock& clock();

// Installs a clock for the lifetime of the scope (tests).
class ClockScope {
public:
    explicit ClockScope(Clock& c);
    ~ClockScope();
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;

private:
    Clock* previous_;
};

// Local time broken down, from a calendar time in seconds.
struct LocalTime {
    int year;     // 1998
    int month;    // 1..12
    int day;      // 1..31
    int hour;     // 0..23
    int minute;   // 0..59
    int second;   // 0..60
    int weekday;  // 0 = Sunday
    int yearDay;  // 0..365
};
LocalTime localTime(std::int64_t epochSeconds);

// strftime conventions with English weekday and month names whatever the user's locale
// (%A %a %B %b %d %H %M %S %Y %y %m %p %I %j %e %%; others are copied as they stand).
std::string formatTime(const char* format, const LocalTime& t);

}  // namespace plat
