// The time base the device runs on: the current time and delayed actions.
//
// The device model never reads a clock or sleeps on its own; everything it does later goes through
// a Scheduler, so that the same model runs in virtual time inside a test process and in real time
// behind a pseudo-terminal.
//
// schedule() runs fn once when the time reaches atMs (an action in the past runs as soon as the
// scheduler gets control); actions due at the same time run in the order they were scheduled.
// cancel() of an action that already ran or was cancelled does nothing.
#pragma once

#include <cstdint>
#include <functional>

namespace sim {

class Scheduler {
public:
    using Id = std::uint64_t;

    virtual ~Scheduler() = default;

    // Milliseconds on a monotonic scale.
    virtual std::uint64_t nowMs() = 0;
    virtual Id schedule(std::uint64_t atMs, std::function<void()> fn) = 0;
    virtual void cancel(Id id) = 0;
};

}  // namespace sim
