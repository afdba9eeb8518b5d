#include "platform/sys/serial.h"

#include <charconv>
#include <utility>

#include "platform/sys/registry.h"
#include "platform/sys/termios_port.h"
#include "platform/sys/text.h"

namespace plat {

namespace {

// n for "COMn" (any case, n from 1), else 0.
unsigned comNumber(std::string_view name) {
    if (name.size() < 4 || !equalsNoCase(name.substr(0, 3), "COM")) return 0;
    unsigned n = 0;
    const char* first = name.data() + 3;
    const char* last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(first, last, n);
    // "com3" gives 3; "COM0", "COM3x" and a number too large for unsigned give 0.
    return ec == std::errc() && end == last && n > 0 && *first != '+' ? n : 0;
}

// Not owned: it must outlive its installation.
PortStandIn* standIn = nullptr;

bool standsIn(std::string_view name) { return standIn != nullptr && standIn->hasPort(name); }

}  // namespace

PortStandIn* setPortStandIn(PortStandIn* next) { return std::exchange(standIn, next); }

std::string resolvePortName(std::string_view name) {
    if (standsIn(name)) return "";
    if (const unsigned n = comNumber(name); n != 0) {
        std::string device = serialCommDevice(name);
        // Without a registry entry COM1 becomes /dev/ttyS0.
        return device.empty() ? "/dev/ttyS" + std::to_string(n - 1) : device;
    }
    if (name.find('/') != std::string_view::npos) return std::string(name);
    return "/dev/" + std::string(name);
}

Error openSerialPort(std::string_view name, std::unique_ptr<SerialPort>& port) {
    if (standsIn(name)) return standIn->openPort(name, port);
    // Otherwise an empty name would resolve to the folder "/dev/".
    if (name.empty()) return ERROR_FILE_NOT_FOUND;
    return TermiosPort::open(resolvePortName(name), UucpLock::systemDirectories(), port);
}

}  // namespace plat
