/*
 * Models an outgoing call as a small state machine whose result is chosen when dialling starts and
 * normally delivered later by a scheduled event. That event carries result, cause and next state
 * into finish, while abort, hangUp and the destructor cancel it through timer_.
 */
#include "sim/call_control.h"

namespace sim {

std::string dialledDigits(const std::string& dialString) {
    std::string digits;
    for (char c : dialString)
        if ((c >= '0' && c <= '9') || c == '*' || c == '#') digits += c;
    return digits;
}

CallControl::CallControl(const DeviceConfig& config, const Profile& profile,
                         const IsdnInterface& isdn, Scheduler& scheduler, Outcome outcome)
    : config_(config),
      profile_(profile),
      isdn_(isdn),
      scheduler_(scheduler),
      outcome_(std::move(outcome)) {}

// The scheduled event captures this object, so it must not outlive it.
CallControl::~CallControl() { scheduler_.cancel(timer_); }

void CallControl::dial(const std::string& dialString) {
    const std::string digits = dialledDigits(dialString);
    // The check for empty digits keeps an empty dial string from matching an empty potsNumber.
    toPots_ = !digits.empty() && digits == config_.potsNumber;
    state_ = State::dialing;
    cause_ = causeNone;
    line_ = isdn_.lineUp(0) ? 0 : isdn_.lineUp(1) ? 1 : -1;
    if (line_ < 0) {
        // Without a line the callback runs inside dial itself, before it returns.
        finish("NO CARRIER", causeNone, State::idle);
        return;
    }
    // Runs through 1 to 127 and skips 0: 126 gives 127, and 127 gives 1 again.
    callRef_ = static_cast<std::uint8_t>(callRef_ % 0x7F + 1);
    std::uint64_t delay = noAnswerMs;
    std::string result = "NO ANSWER";
    std::uint8_t cause = causeNoAnswer;
    State next = State::idle;
    if (toPots_) {
        delay = connectMs, result = "CONNECT 64000", cause = causeNone, next = State::connected;
    } else if (!digits.empty() && (digits == profile_.digits(4) || digits == profile_.digits(6))) {
        delay = busyMs, result = "BUSY", cause = causeBusy;
    }
    timer_ = scheduler_.schedule(scheduler_.nowMs() + delay,
                                 [this, result, cause, next] { finish(result, cause, next); });
}

void CallControl::finish(const std::string& resultCode, std::uint8_t cause, State next) {
    // State and cause change before the callback, which therefore already reads the new values.
    state_ = next;
    cause_ = cause;
    outcome_(resultCode);
}

void CallControl::abort() {
    if (state_ != State::dialing) return;
    scheduler_.cancel(timer_);
    state_ = State::idle;
    cause_ = causeNormalClearing;
}

void CallControl::hangUp() {
    scheduler_.cancel(timer_);
    // When idle, the cause of the last call is kept: after "BUSY" it stays 0x11.
    if (state_ != State::idle) cause_ = causeNormalClearing;
    state_ = State::idle;
}

}  // namespace sim
