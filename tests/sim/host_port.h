// The host's end of a port to the in-process modem, for the simulator's tests: a VirtualClock
// installed for the test, the modem registered as "COM7", and a port opened on it at 115200 bit/s.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/sys/serial.h"
#include "platform/sys/virtual_clock.h"
#include "sim/in_process_modem.h"

namespace sim::test {

class HostPort {
public:
    HostPort(const std::string& name, std::uint32_t baud);

    plat::SerialPort& port() { return *port_; }
    void setSpeed(std::uint32_t baud);
    void send(std::string_view text);
    // Everything that arrives until `until` was read or timeoutMs of virtual time passed.
    std::string readUntil(std::string_view until, std::uint32_t timeoutMs = 10000);
    // Everything that arrives within ms of virtual time.
    std::string readFor(std::uint32_t ms);
    // The last error a port operation gave (0 while all went well).
    plat::Error error() const { return error_; }

private:
    std::unique_ptr<plat::SerialPort> port_;
    plat::Error error_ = 0;
};

// A modem with the given configuration, on a fresh virtual clock, with a host port open on it.
class ModemTest : public ::testing::Test {
protected:
    explicit ModemTest(DeviceConfig config = {}) : modem_(clock_, std::move(config)) {
        modem_.attach("COM7");
        host_ = std::make_unique<HostPort>("COM7", 115200);
    }

    // Sends a command line (with CR LF, as the utility does) and reads until "OK" or the time-out.
    std::string command(std::string_view line, std::string_view until = "OK\r\n",
                        std::uint32_t timeoutMs = 10000) {
        host_->send(std::string(line) + "\r\n");
        return host_->readUntil(until, timeoutMs);
    }
    std::uint64_t now() { return clock_.monotonicMs(); }

    plat::VirtualClock clock_;
    plat::ClockScope scope_{clock_};
    InProcessModem modem_;
    std::unique_ptr<HostPort> host_;
};

// The switch-off of echo the utility starts with, as a fixture step.
class QuietModemTest : public ModemTest {
protected:
    explicit QuietModemTest(DeviceConfig config = {}) : ModemTest(std::move(config)) {
        command("ATE0Q0V1");
        modem_.transcript().clear();
    }
};

}  // namespace sim::test
