// In-process serial devices, the tests' stand-in for the operating system's ports (the simulator's
// in-process form plugs in here); in the test support library vx_sys_testing, never shipped.
//
// A registered device's name opens an InProcessPort connected to it instead of a port of the
// operating system: the first registration installs the device table as the PortStandIn that
// openSerialPort asks. The device's replies come through DeviceLink::deliver, from the clock's
// events when the clock is virtual (waitForInput then advances it, event by event, through the
// clock's own waitForInput) or from another thread.
//
// Once the device hung up, or was unregistered while open, every operation of its port fails
// with ERROR_DEVICE_NOT_CONNECTED.
//
// The line keeps what its port left unread at close, as a pseudo-terminal whose other end stays
// open does: the next port opened on the name reads it first. A hang-up loses it.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sys/serial.h"

namespace plat {

// The host's side of an open in-process port, handed to the device while the port is open.
class DeviceLink {
public:
    virtual ~DeviceLink() = default;
    // Bytes from the device into the port's input queue.
    virtual void deliver(const void* data, std::size_t size) = 0;
    // The device went away: the port's next read, write or wait fails.
    virtual void hangUp() = 0;
};

class SerialDevice {
public:
    virtual ~SerialDevice() = default;
    // The port was opened; link stays valid until closed().
    virtual void opened(DeviceLink& link) = 0;
    virtual void closed() = 0;
    // The port's line settings changed (also called once right after opened()).
    virtual void lineSettings(const CommState& state) = 0;
    // Bytes the host wrote, in order, at the clock's current time.
    virtual void received(const void* data, std::size_t size) = 0;
};

// Opening name (compared case-insensitively) connects to device until it is unregistered; one open
// at a time (a second open gives ERROR_ACCESS_DENIED). A port starts at 9600 bit/s 8N1. Registering
// a name again replaces the device; unregistering a device whose port is open calls its closed()
// and fails the port's further operations. The device must outlive its registration. Registration
// and opening belong to the user-interface thread; deliver() and hangUp() may come from any thread.
void registerSerialDevice(std::string name, SerialDevice& device);
void unregisterSerialDevice(const std::string& name);

class InProcessPort final : public SerialPort, private DeviceLink {
public:
    // kept: what the line still holds from the port opened before.
    InProcessPort(SerialDevice& device, std::deque<unsigned char> kept);
    ~InProcessPort() override;
    InProcessPort(const InProcessPort&) = delete;
    InProcessPort& operator=(const InProcessPort&) = delete;

    Error getState(CommState& state) override;
    Error setState(const CommState& state) override;
    Error write(const void* data, std::size_t size, std::size_t& written) override;
    Error clearErrors(std::size_t& inQueue) override;
    Error read(void* data, std::size_t size, std::size_t& got) override;
    Error waitForInput(std::uint32_t timeoutMs, bool& ready,
                       CallSite caller = CallSite::current()) override;

    // The host's side, handed to the device while the port is open.
    DeviceLink& link() { return *this; }
    // The device was unregistered: it is told closed() now and never hears from this port again.
    void detach();

private:
    void deliver(const void* data, std::size_t size) override;
    void hangUp() override;
    bool readyLocked() const { return hungUp_ || !input_.empty(); }
    // What the port has not read, taken out of it (at close, for the line to keep).
    std::deque<unsigned char> takeUnread();

    SerialDevice* device_;
    CommState state_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<unsigned char> input_;
    bool hungUp_ = false;
};

}  // namespace plat
