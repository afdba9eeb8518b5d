/*
 * Simulates time for tests: the clock stands still until something waits or advances it, then
 * jumps from event to event. Waits go through waitUntil, which counts them and checks the bound
 * before handing over to advanceTo, where due events are run and now_ moves forward. The two idle
 * counters are cleared whenever time passes or an event runs, so they grow only while nothing
 * happens, and at their limits the process aborts.
 */
#include "platform/sys/virtual_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace plat {

VirtualClock::VirtualClock(std::int64_t startEpochMs) : epochBase_(startEpochMs) {}

bool VirtualClock::waitForInput(std::uint64_t deadlineMs,
                                const std::function<void(std::uint64_t ms)>&, CallSite caller) {
    // An event due before the deadline ends the wait early: with a deadline of 500 and an event at
    // 200, the clock stops at 200 and the caller looks again for input.
    const std::uint64_t target = std::min(deadlineMs, nextEventMs());
    waitUntil(target, caller);
    return target != UINT64_MAX;
}

void VirtualClock::waitUntil(std::uint64_t t, const CallSite& caller) {
    // Counted first: advanceTo clears the count when time passes or an event runs.
    ++idleWaits_;
    idleReads_ = 0;
    // UINT64_MAX moves the clock nowhere, so the bound does not apply; repeated waits of that kind
    // end as a spin.
    if (t != UINT64_MAX && t > bound_) {
        std::fprintf(stderr,
                     "virtual clock: a wait until %llu ms passes the test's bound of %llu ms; "
                     "the wait from %s (%s:%u)\n",
                     static_cast<unsigned long long>(t), static_cast<unsigned long long>(bound_),
                     caller.function, caller.file, caller.line);
        std::abort();
    }
    // A time already past becomes now_, so overdue events still run.
    if (t != UINT64_MAX) advanceTo(std::max(t, now_));
    if (idleWaits_ < kSpinWaits) return;
    // A test that spins here would otherwise only end at its time-out, minutes on.
    std::fprintf(stderr,
                 "virtual clock: a spin: %u waits in a row at %llu ms in which nothing happened "
                 "(no time passed, no event ran, no input came); the last one from %s (%s:%u)\n",
                 idleWaits_, static_cast<unsigned long long>(now_), caller.function, caller.file,
                 caller.line);
    std::abort();
}

void VirtualClock::endSpinOfReads() const {
    std::fprintf(stderr,
                 "virtual clock: a spin: %u reads of the clock in a row at %llu ms with nothing "
                 "between them (no wait, no time passed, no event ran, no input came)\n",
                 idleReads_, static_cast<unsigned long long>(now_));
    std::abort();
}

VirtualClock::EventId VirtualClock::schedule(std::uint64_t atMs, std::function<void()> fn) {
    const EventId id = nextId_++;
    // multimap keeps equal keys in insertion order, which gives same-time events their order.
    events_.emplace(atMs, std::make_pair(id, std::move(fn)));
    return id;
}

void VirtualClock::cancel(EventId id) {
    // Events are keyed by time, so an id needs a linear search; one that has already run is not
    // found, and nothing happens.
    for (auto it = events_.begin(); it != events_.end(); ++it) {
        if (it->second.first == id) {
            events_.erase(it);
            return;
        }
    }
}

std::uint64_t VirtualClock::nextEventMs() const {
    return events_.empty() ? UINT64_MAX : events_.begin()->first;
}

void VirtualClock::advanceTo(std::uint64_t t) {
    // The first event is looked up afresh each round, so one that fn schedules at or before t runs
    // in this same call.
    while (!events_.empty() && events_.begin()->first <= t) {
        auto it = events_.begin();
        if (it->first > now_) now_ = it->first;
        // Taken out before it runs, so that it may schedule and cancel freely.
        std::function<void()> fn = std::move(it->second.second);
        events_.erase(it);
        idleWaits_ = idleReads_ = 0;
        fn();
    }
    if (t > now_) {
        now_ = t;
        idleWaits_ = idleReads_ = 0;
    }
}

bool VirtualClock::runUntil(std::uint64_t deadlineMs, const std::function<bool()>& ready) {
    while (!ready()) {
        const std::uint64_t next = nextEventMs();
        if (next > deadlineMs) {
            advanceTo(deadlineMs);
            // Asked again because ready may depend on the time just reached.
            return ready();
        }
        advanceTo(next);
    }
    return true;
}

VirtualClock* installedVirtualClock() { return dynamic_cast<VirtualClock*>(&clock()); }

}  // namespace plat
