/*
 * Plays the bring-up of an ISDN interface as a chain of delayed steps, each scheduling the next
 * through after(). powerUp() starts the chain, activate() splits it into a branch per present
 * line, and layer3() ends each branch; restart() puts a release in front. The steps share layer1_
 * and lines_, so both entry points cancel pending steps first.
 */
#include "sim/isdn_interface.h"

namespace sim {

IsdnInterface::IsdnInterface(const DeviceConfig& config, const Profile& profile,
                             Scheduler& scheduler)
    : config_(config), profile_(profile), scheduler_(scheduler) {}

IsdnInterface::~IsdnInterface() { cancelAll(); }

void IsdnInterface::after(std::uint64_t delayMs, std::function<void()> fn) {
    // Without delays the step runs inside this call, and so do the steps it starts in turn: the
    // chain of powerUp(false) is complete when its outer after() returns.
    if (!timed_) {
        fn();
        return;
    }
    timers_.push_back(scheduler_.schedule(scheduler_.nowMs() + delayMs, std::move(fn)));
}

void IsdnInterface::cancelAll() {
    for (Scheduler::Id id : timers_) scheduler_.cancel(id);
    timers_.clear();
}

void IsdnInterface::reset() {
    layer1_ = Layer1::deactivated;
    lines_ = {};
}

void IsdnInterface::powerUp(bool cold) {
    cancelAll();
    reset();
    timed_ = cold;
    after(activationMs, [this] {
        layer1_ = Layer1::awaitingActivation;
        if (config_.network) after(activeMs, [this] { activate(); });
    });
    // Set only after the chain has run, so that a restart() following a warm start still takes its
    // time.
    timed_ = true;
}

void IsdnInterface::restart(std::function<void()> whenDown) {
    cancelAll();
    // lineUp() is false from here on, although ready stays set until reset().
    layer1_ = Layer1::awaitingDeactivation;
    for (LineState& l : lines_)
        if (l.layer2 != Layer2::released) l.layer2 = Layer2::awaitingRelease;
    after(releaseMs, [this, whenDown = std::move(whenDown)] {
        reset();
        after(restartMs, [this, whenDown] {
            whenDown();
            powerUp(true);
        });
    });
}

void IsdnInterface::activate() {
    layer1_ = Layer1::active;
    for (int i = 0; i < 2; ++i)
        if (config_.linePresent[static_cast<std::size_t>(i)]) bringUpLine(i);
}

void IsdnInterface::bringUpLine(int index) {
    LineState& l = lines_[static_cast<std::size_t>(index)];
    after(teiMs + 200 * static_cast<std::uint64_t>(index), [this, &l, index] {
        l.layer2 = Layer2::teiRequested;
        after(establishMs, [this, &l, index] {
            l.layer2 = Layer2::established;
            l.tei = static_cast<std::uint8_t>(64 + index);
            layer3(index);
        });
    });
}

void IsdnInterface::layer3(int index) {
    LineState& l = lines_[static_cast<std::size_t>(index)];
    if (!profile_.usesSpids()) {
        l.ready = true;
        return;
    }
    l.spidRequested = true;
    // A refused SPID leaves the line established with spidRequested set, but not ready and without
    // an EPID.
    after(spidMs, [this, &l, index] {
        const std::string spid = profile_.spid(index);
        if (config_.wrongSpid || spid.empty() ||
            spid != config_.networkSpids[static_cast<std::size_t>(index)])
            return;
        l.ready = true;
        l.epid = {static_cast<std::uint8_t>(index + 1), 0x01};
        l.epidValid = true;
    });
}

}  // namespace sim
