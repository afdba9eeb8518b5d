// The clocks of the platform layer.
//
// One interface; RealClock reads the operating system's clocks. The tests' clock, in which time
// advances only when the program waits, is VirtualClock (platform/sys/virtual_clock.h, in the
// test support library vx_sys_testing: never shipped).
//
// The whole process uses the clock that clock() returns; tests install theirs with ClockScope for
// their duration.
#pragma once

#include <cstdint>
#include <functional>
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
    // Waits ms milliseconds (pacing waits). caller names the wait in a report of a spin (a clock
    // that does not wait in real time).
    virtual void sleepMs(std::uint32_t ms, CallSite caller = CallSite::current()) = 0;
    // Waits for input until deadlineMs (UINT64_MAX: no deadline), or less: whoever waits looks at
    // its input afterwards and asks again while it wants to wait on. wait(ms) is the caller's own
    // wait for its input in real time, at most ms (UINT64_MAX: without limit, 0: a look), ending
    // early when input came. A RealClock waits so, once, for the time left; a virtual clock never
    // waits in real time: it moves on to the next thing that can happen. Returns false when
    // nothing can happen any more (a virtual clock with neither an event nor a deadline), else
    // true.
    virtual bool waitForInput(std::uint64_t deadlineMs,
                              const std::function<void(std::uint64_t ms)>& wait,
                              CallSite caller = CallSite::current()) = 0;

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
