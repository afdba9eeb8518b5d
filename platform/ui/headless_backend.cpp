#include "platform/ui/headless_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "platform/sys/clock.h"
#include "platform/ui/modal_loop.h"

namespace ui {

namespace {

// Idle passes in which nothing can happen (no agent, no timer, no clock event) before the
// loops are ended: a loop nobody can end must not hang a test.
constexpr int kMaxStuckPasses = 1000;

}  // namespace

int HeadlessBackend::paintCount(HWND hwnd) const {
    const auto it = paints_.find(hwnd);
    return it == paints_.end() ? 0 : it->second;
}

void HeadlessBackend::resetPaintCounts() { paints_.clear(); }

IdleAgent* HeadlessBackend::setAgent(IdleAgent* agent) { return std::exchange(agent_, agent); }

void HeadlessBackend::windowDestroyed(HWND hwnd) { paints_.erase(hwnd); }

void HeadlessBackend::paint(HWND hwnd) { ++paints_[hwnd]; }

void HeadlessBackend::waitForInput(std::uint64_t deadlineMs) {
    if (agent_ && agent_->onIdle(deadlineMs)) return;
    // No input comes from anywhere but the agent: a real wait is a short sleep.
    const bool more = plat::clock().waitForInput(deadlineMs, [](std::uint64_t ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<std::uint64_t>(ms, 10)));
    });
    if (more) {
        stuckPasses_ = 0;
        return;
    }
    if (!agent_ && ++stuckPasses_ > kMaxStuckPasses) {
        std::fputs("headless: nothing can happen any more; ending the modal loops\n", stderr);
        stuckPasses_ = 0;
        abortModalLoops(IDABORT);
    }
}

HeadlessBackend& headless() {
    static HeadlessBackend backend;
    return backend;
}

}  // namespace ui
