// A serial port connected to an in-process device (registerSerialDevice) instead of the operating
// system. The device's replies come through DeviceLink::deliver, from the clock's events when the
// clock is virtual (waitForInput then advances it, event by event, through the clock's own
// waitForInput) or from another thread.
//
// Once the device hung up, or was unregistered while open, every operation fails with
// ERROR_DEVICE_NOT_CONNECTED.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/sys/serial.h"

namespace plat {

class InProcessPort final : public SerialPort, private DeviceLink {
public:
    explicit InProcessPort(SerialDevice& device);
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

    SerialDevice* device_;
    CommState state_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<unsigned char> input_;
    bool hungUp_ = false;
};

// Opens the registered device of that name: ERROR_FILE_NOT_FOUND when none is registered under it
// (port stays empty), ERROR_ACCESS_DENIED when it is already open.
Error openInProcessPort(std::string_view name, std::unique_ptr<SerialPort>& port);
bool isInProcessName(std::string_view name);

}  // namespace plat
