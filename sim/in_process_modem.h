// The simulated modem inside the test process, behind a registered serial port name, in virtual
// time; in the test library vx_sim, never shipped.
//
//     plat::VirtualClock clock;
//     plat::ClockScope scope(clock);
//     sim::DeviceConfig config;          // defaults: 115200 bit/s, clock, both lines up, NI1
//     config.hasClock = false;           // ... or whatever the test needs
//     sim::InProcessModem modem(config); // on plat::clock(), which must be a VirtualClock
//     modem.attach("COM7");              // plat::openSerialPort("COM7", port) now reaches it
//     ... run the code under test ...
//     EXPECT_EQ(modem.transcript().receivedLines(), (std::vector<std::string>{"ATE0Q0V1", ...}));
//
// The device answers through the VirtualClock: its replies arrive when the code under test waits
// (SerialPort::waitForInput, VirtualClock::waitForInput/advanceTo), never inside a write. The
// device powers on at construction (see DeviceConfig::coldStart) and keeps running while no port is
// open; it outlives every port opened on it. Closing the port ends a running display, dial or
// call, as DTR dropping does, but loses nothing the device still says: what it sends while no
// port is open, and what the port left unread, wait for the next port opened, as behind
// veltrix-sim's pseudo-terminal. Faults can be switched at any time through faults();
// dropLine() hangs up an open port now and loses what the line held. Destroying the object
// unregisters the name and hangs up an open port.
#pragma once

#include <string>

#include "platform/sys/inprocess_port.h"
#include "platform/sys/virtual_clock.h"
#include "sim/modem.h"
#include "sim/virtual_clock_scheduler.h"

namespace sim {

class InProcessModem final : public plat::SerialDevice, private Wire {
public:
    // Throws std::logic_error when plat::clock() is not a VirtualClock.
    explicit InProcessModem(DeviceConfig config = {});
    InProcessModem(plat::VirtualClock& clock, DeviceConfig config);
    ~InProcessModem() override;
    InProcessModem(const InProcessModem&) = delete;
    InProcessModem& operator=(const InProcessModem&) = delete;

    // Registers the device under a port name (one at a time; attaching again moves it).
    void attach(const std::string& portName);
    void detach();

    Modem& device() { return modem_; }
    Faults& faults() { return modem_.faults(); }
    Transcript& transcript() { return transcript_; }
    void dropLine() { modem_.dropLine(); }
    bool isOpen() const { return link_ != nullptr; }

    // plat::SerialDevice
    void opened(plat::DeviceLink& link) override;
    void closed() override;
    void lineSettings(const plat::CommState& state) override;
    void received(const void* data, std::size_t size) override;

private:
    // Wire
    void transmit(std::string_view bytes) override;
    void hangUp() override;

    static DeviceConfig withClockStart(DeviceConfig config, plat::VirtualClock& clock);

    VirtualClockScheduler scheduler_;
    Transcript transcript_;
    Modem modem_;
    plat::DeviceLink* link_ = nullptr;
    // What the device sent while no port was open.
    std::string held_;
    std::string portName_;
};

}  // namespace sim
