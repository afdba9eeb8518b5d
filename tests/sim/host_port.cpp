/*
 * Opens a port, sends text and collects what comes back, with time-outs measured on the installed
 * plat::clock(). The constructor opens the port and then sets its speed; if the open fails,
 * sending and reading do nothing and error_ keeps the reason. Each later port operation overwrites
 * error_.
 */
#include "host_port.h"

namespace sim::test {

HostPort::HostPort(const std::string& name, std::uint32_t baud) {
    error_ = plat::openSerialPort(name, port_);
    if (error_ == 0) setSpeed(baud);
}

void HostPort::setSpeed(std::uint32_t baud) {
    if (!port_) return;
    error_ = port_->setState(plat::CommState{baud, 8, 0, 0});
}

void HostPort::send(std::string_view text) {
    if (!port_) return;
    std::size_t written = 0;
    error_ = port_->write(text.data(), text.size(), written);
}

std::string HostPort::readUntil(std::string_view until, std::uint32_t timeoutMs) {
    std::string got;
    if (!port_) return got;
    const std::uint64_t deadline = plat::clock().monotonicMs() + timeoutMs;
    while (got.find(until) == std::string::npos) {
        const std::uint64_t now = plat::clock().monotonicMs();
        if (now >= deadline) break;
        bool ready = false;
        error_ = port_->waitForInput(static_cast<std::uint32_t>(deadline - now), ready);
        if (error_ != 0) break;
        char buf[512];
        std::size_t n = 0;
        // Empties the port before searching again, so the result can run on past `until`.
        do {
            error_ = port_->read(buf, sizeof buf, n);
            if (error_ != 0) return got;
            got.append(buf, n);
        } while (n > 0);
    }
    return got;
}

std::string HostPort::readFor(std::uint32_t ms) {
    // A text that replies are not expected to contain, so the read lasts until the deadline.
    return readUntil(std::string_view("\x01never\x02"), ms);
}

}  // namespace sim::test
