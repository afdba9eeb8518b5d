/*
 * Keeps delayed actions sorted by due time and runs them when the owner's loop calls runDue().
 * Times count from the creation of the object. Nothing runs by itself: the loop sleeps for
 * msUntilNext() at most and then calls runDue().
 */
#include "sim/real_time_scheduler.h"

#include <algorithm>
#include <climits>

namespace sim {

std::uint64_t RealTimeScheduler::nowMs() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start_)
                                          .count());
}

Scheduler::Id RealTimeScheduler::schedule(std::uint64_t atMs, std::function<void()> fn) {
    const Id id = nextId_++;
    // A multimap puts equal keys in the order of insertion, which keeps actions of the same time
    // in the order they were scheduled.
    actions_.emplace(atMs, std::make_pair(id, std::move(fn)));
    return id;
}

void RealTimeScheduler::cancel(Id id) {
    for (auto it = actions_.begin(); it != actions_.end(); ++it) {
        if (it->second.first == id) {
            actions_.erase(it);
            return;
        }
    }
}

void RealTimeScheduler::runDue() {
    while (!actions_.empty() && actions_.begin()->first <= nowMs()) {
        auto it = actions_.begin();
        // Taken out of the map before it runs, so that the action may itself schedule or cancel
        // others without disturbing this loop.
        std::function<void()> fn = std::move(it->second.second);
        actions_.erase(it);
        fn();
    }
}

int RealTimeScheduler::msUntilNext() {
    if (actions_.empty()) return -1;
    const std::uint64_t now = nowMs(), at = actions_.begin()->first;
    // The test for a past time comes first, because the unsigned difference would wrap. Longer
    // waits are cut to INT_MAX.
    return at <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(at - now, INT_MAX));
}

}  // namespace sim
