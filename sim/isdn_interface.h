// The ISDN S/T interface of the device and its two lines, as they come up against the network.
//
// Layer 1 goes deactivated -> awaiting activation -> active; then each present line's layer 2
// goes released -> TEI requested -> established, and its layer 3 becomes ready: at once for the
// switch types without SPIDs (16..128), after the SPID exchange for the others (1, 2, 4, 8), which
// the network accepts only for the SPID it has for that line. Without a network layer 1 waits for
// activation for ever; a missing line never leaves "released".
//
// powerUp(true) starts from scratch and takes a few seconds; powerUp(false) puts the interface at
// once in the state it reaches (a device that has been on for a while). restart() takes
// everything down and, once it is down, calls whenDown and comes up again.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "sim/device_config.h"
#include "sim/profile.h"
#include "sim/scheduler.h"

namespace sim {

enum class Layer1 : std::uint8_t {
    deactivated = 1,
    awaitingActivation = 2,
    awaitingDeactivation = 3,
    active = 4
};
enum class Layer2 : std::uint8_t {
    released = 1,
    teiRequested = 2,
    awaitingRelease = 3,
    established = 4
};

struct LineState {
    Layer2 layer2 = Layer2::released;
    bool spidRequested = false;
    bool ready = false;                  // layer 3
    std::uint8_t tei = 0x7F;             // 127: none assigned
    std::array<std::uint8_t, 2> epid{};  // USID, TID: valid when ready with a SPID
    bool epidValid = false;
};

class IsdnInterface {
public:
    // Step times in milliseconds.
    static constexpr std::uint64_t activationMs = 500, activeMs = 1000, teiMs = 300,
                                   establishMs = 700, spidMs = 1000, releaseMs = 1000,
                                   restartMs = 1000;

    // profile is the device's active profile, read when a line's layer 3 comes up.
    IsdnInterface(const DeviceConfig& config, const Profile& profile, Scheduler& scheduler);
    ~IsdnInterface();
    IsdnInterface(const IsdnInterface&) = delete;
    IsdnInterface& operator=(const IsdnInterface&) = delete;

    void powerUp(bool cold);
    void restart(std::function<void()> whenDown);

    Layer1 layer1() const { return layer1_; }
    const LineState& line(int index) const { return lines_[static_cast<std::size_t>(index)]; }
    bool lineUp(int index) const { return layer1_ == Layer1::active && line(index).ready; }

private:
    void after(std::uint64_t delayMs, std::function<void()> fn);
    void cancelAll();
    void activate();
    void bringUpLine(int index);
    void layer3(int index);
    void reset();

    const DeviceConfig& config_;
    const Profile& profile_;
    Scheduler& scheduler_;
    Layer1 layer1_ = Layer1::deactivated;
    std::array<LineState, 2> lines_;
    std::vector<Scheduler::Id> timers_;
    // Whether the steps run with their delays (false: all at once, see powerUp).
    bool timed_ = true;
};

}  // namespace sim
