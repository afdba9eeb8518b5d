/*
 * Connects the simulated modem to a registered serial port name: what the host writes goes
 * straight into modem_, and what the modem sends comes back through transmit(). There link_
 * decides the route, either to the open port or into held_ until the next opened(). One modem_
 * serves all openings.
 */
#include "sim/in_process_modem.h"

#include <stdexcept>

namespace sim {

namespace {

plat::VirtualClock& processVirtualClock() {
    plat::VirtualClock* clock = plat::installedVirtualClock();
    if (clock == nullptr)
        throw std::logic_error("sim::InProcessModem needs a plat::VirtualClock installed");
    return *clock;
}

}  // namespace

DeviceConfig InProcessModem::withClockStart(DeviceConfig config, plat::VirtualClock& clock) {
    if (!config.clockStartSet) {
        // The clock counts milliseconds and localTime() takes seconds: 90500 becomes 90.
        const plat::LocalTime t = plat::localTime(clock.epochMs() / 1000);
        config.clockStart = {t.month, t.day, t.hour, t.minute};
        config.clockStartSet = true;
    }
    return config;
}

InProcessModem::InProcessModem(DeviceConfig config)
    : InProcessModem(processVirtualClock(), std::move(config)) {}

// Members initialise in declaration order, so scheduler_ and transcript_ exist before modem_
// receives them.
InProcessModem::InProcessModem(plat::VirtualClock& clock, DeviceConfig config)
    : scheduler_(clock),
      modem_(withClockStart(std::move(config), clock), scheduler_, transcript_) {}

InProcessModem::~InProcessModem() { detach(); }

void InProcessModem::attach(const std::string& portName) {
    detach();
    plat::registerSerialDevice(portName, *this);
    portName_ = portName;
}

void InProcessModem::detach() {
    if (portName_.empty()) return;
    plat::unregisterSerialDevice(portName_);
    portName_.clear();
}

void InProcessModem::opened(plat::DeviceLink& link) {
    link_ = &link;
    // Held output is delivered before connect(), so it reaches the host ahead of anything the
    // modem says on opening.
    std::string held;
    held.swap(held_);
    if (!held.empty()) link_->deliver(held.data(), held.size());
    // Connected again, it is the same device: the opening's own effects only (a stall armed
    // anew, what it says when a port opens).
    modem_.connect(this);
}

void InProcessModem::closed() {
    if (link_ == nullptr) return;
    // Cleared first, so that anything sent during hostClosed() lands in held_, not on the closed
    // link.
    link_ = nullptr;
    modem_.hostClosed();
}

void InProcessModem::lineSettings(const plat::CommState& state) {
    modem_.setHostLine(state.baudRate, state.byteSize, state.parity, state.stopBits);
}

void InProcessModem::received(const void* data, std::size_t size) {
    modem_.receive(std::string_view(static_cast<const char*>(data), size));
}

void InProcessModem::transmit(std::string_view bytes) {
    if (link_ == nullptr) {
        held_ += bytes;
        return;
    }
    link_->deliver(bytes.data(), bytes.size());
}

void InProcessModem::hangUp() {
    // Output waiting for the next opening is dropped too; link_ stays set until closed() runs.
    held_.clear();
    if (link_ != nullptr) link_->hangUp();
}

}  // namespace sim
