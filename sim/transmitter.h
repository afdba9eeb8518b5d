// The device's transmitter: sends bytes on the wire at the device's line rate, in order.
//
// send() queues bytes to leave no earlier than notBeforeMs; they reach the wire, and the
// transcript, when the last of them would have crossed the line (ten bits a byte at the device's
// speed), after everything queued before them. Bytes due while no wire is connected, or while the
// host's port runs at another speed, are lost. discard() drops everything still queued.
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
    // Whether the host's port is set to the device's line settings.
    void setLineMatches(bool matches) { lineMatches_ = matches; }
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
    std::uint64_t lineFreeAtUs_ = 0;
    std::set<Scheduler::Id> pending_;
};

}  // namespace sim
