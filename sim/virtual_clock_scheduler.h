// The device's time base on the platform's VirtualClock: deterministic, advancing only when the
// program under test waits.
#pragma once

#include "platform/sys/virtual_clock.h"
#include "sim/scheduler.h"

namespace sim {

class VirtualClockScheduler final : public Scheduler {
public:
    explicit VirtualClockScheduler(plat::VirtualClock& clock) : clock_(clock) {}

    std::uint64_t nowMs() override { return clock_.monotonicMs(); }
    Id schedule(std::uint64_t atMs, std::function<void()> fn) override {
        return clock_.schedule(atMs, std::move(fn));
    }
    void cancel(Id id) override { clock_.cancel(id); }

    plat::VirtualClock& clock() { return clock_; }

private:
    plat::VirtualClock& clock_;
};

}  // namespace sim
