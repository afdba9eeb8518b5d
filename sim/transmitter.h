// The device's transmitter: sends bytes on the wire at the device's line rate, in order.
//
// send() queues bytes to leave no earlier than notBeforeMs; they reach the wire, and the
// transcript, when the last of them would have crossed the line (ten bits a byte at the device's
// speed), after everything queued before them. Bytes due while no wire is connected are lost;
// while the host's port is set otherwise, the host receives line noise in their place, as a UART
// does (about as many bytes as its own rate takes in that time, at least one). discard() drops
// everything still queued.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "sim/scheduler.h"
#include "sim/transcript.h"
#include "sim/wire.h"

namespace sim {

class Transmitter {
public:
    Transmitter(std::uint32_t speed, Scheduler& scheduler, Transcript& transcript);
    ~Transmitter();
    Transmitter(const Transmitter&) = delete;
    Transmitter& operator=(const Transmitter&) = delete;

    void connect(Wire* wire) { wire_ = wire; }
    // Whether the host's port is set to the device's line settings, and the host's speed.
    void setHostLine(bool matches, std::uint32_t hostSpeed) {
        lineMatches_ = matches;
        hostSpeed_ = hostSpeed;
    }
    // The line rate of what is sent from now on.
    void setSpeed(std::uint32_t speed) { speed_ = speed; }

    void send(std::string bytes, std::uint64_t notBeforeMs);
    void discard();
    // When everything queued so far has gone out.
    std::uint64_t idleAtMs() const;

private:
    void deliver(Scheduler::Id id, const std::string& bytes);

    std::uint32_t speed_;
    Scheduler& scheduler_;
    Transcript& transcript_;
    Wire* wire_ = nullptr;
    bool lineMatches_ = true;
    std::uint32_t hostSpeed_ = 0;
    std::uint64_t lineFreeAtUs_ = 0;
    std::set<Scheduler::Id> pending_;
};

}  // namespace sim
