// The device's time base in real time, for the veltrix-sim program: the owner's loop asks how long
// it may sleep (msUntilNext) and runs what is due (runDue).
#pragma once

#include <chrono>
#include <map>

#include "sim/scheduler.h"

namespace sim {

class RealTimeScheduler final : public Scheduler {
public:
    std::uint64_t nowMs() override;
    Id schedule(std::uint64_t atMs, std::function<void()> fn) override;
    void cancel(Id id) override;

    // Runs every action that is due, in time order (also those that come due while they run).
    void runDue();
    // Milliseconds until the next action (0 when one is due), or -1 when there is none.
    int msUntilNext();

private:
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    Id nextId_ = 1;
    std::multimap<std::uint64_t, std::pair<Id, std::function<void()>>> actions_;
};

}  // namespace sim
