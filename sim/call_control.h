// Calls placed with "ATD": the test call to the device's own analogue (POTS) port.
//
// dial() starts a call and later reports its outcome through the callback given to the
// constructor: "CONNECT 64000" after connectMs when the digits dialled are the POTS number and a
// line is up; "BUSY" after busyMs when they are one of the device's own directory numbers; "NO
// CARRIER" at once when no line is up; "NO ANSWER" after noAnswerMs otherwise. abort() ends a
// call being dialled without an outcome; hangUp() clears any call with a normal clearing cause.
// Only one call exists at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sim/device_config.h"
#include "sim/isdn_interface.h"
#include "sim/profile.h"
#include "sim/scheduler.h"

namespace sim {

// Q.850 cause values as the line status record keeps them.
inline constexpr std::uint8_t causeNone = 0x00, causeNormalClearing = 0x10, causeBusy = 0x11,
                              causeNoAnswer = 0x12;

class CallControl {
public:
    enum class State { idle, dialing, connected };
    static constexpr std::uint64_t connectMs = 3000, busyMs = 2000, noAnswerMs = 30000;

    using Outcome = std::function<void(const std::string& resultCode)>;

    CallControl(const DeviceConfig& config, const Profile& profile, const IsdnInterface& isdn,
                Scheduler& scheduler, Outcome outcome);
    ~CallControl();
    CallControl(const CallControl&) = delete;
    CallControl& operator=(const CallControl&) = delete;

    void dial(const std::string& dialString);
    void abort();
    void hangUp();

    State state() const { return state_; }
    // The line (0 or 1) the last call used, or -1 before the first.
    int line() const { return line_; }
    std::uint8_t callReference() const { return callRef_; }
    std::uint8_t cause() const { return cause_; }
    // The analogue port rings: a call to it is being dialled.
    bool ringingPots() const { return state_ == State::dialing && toPots_; }

private:
    void finish(const std::string& resultCode, std::uint8_t cause, State next);

    const DeviceConfig& config_;
    const Profile& profile_;
    const IsdnInterface& isdn_;
    Scheduler& scheduler_;
    Outcome outcome_;
    State state_ = State::idle;
    int line_ = -1;
    std::uint8_t callRef_ = 0;
    std::uint8_t cause_ = causeNone;
    bool toPots_ = false;
    Scheduler::Id timer_ = 0;
};

// The digits of a dial string (0-9, '*', '#'): separators and dial modifiers dropped.
std::string dialledDigits(const std::string& dialString);

}  // namespace sim
