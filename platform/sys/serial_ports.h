// The machine's serial ports, found without opening any (opening a port can raise its modem
// lines or wait for carrier).
//
// detectSerialPorts lists, in this order and each sorted:
// - every entry of /dev/serial/by-id (udev's stable names of USB adapters) with the device it
//   points to;
// - every /dev/ttyS<n> whose /sys/class/tty/ttyS<n>/type names a port type other than 0, the
//   kernel's "no such port" (the 8250 driver makes placeholders for ports that are not there).
// root prefixes every path it reads ("" for the machine itself; tests give a folder that holds
// dev/ and sys/); the names returned are without it.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/sys/error.h"

namespace plat {

struct DetectedPort {
    std::string name;    // what to give as the port: a /dev/serial/by-id path or /dev/ttyS<n>
    std::string device;  // the device it is: /dev/ttyUSB0, /dev/ttyS0
    bool operator==(const DetectedPort&) const = default;
};

std::vector<DetectedPort> detectSerialPorts(const std::string& root = "");

// What stands at a device path, looked at without opening it: ERROR_SUCCESS for a terminal (a
// character device of the kernel's tty class, or a pseudo-terminal), ERROR_FILE_NOT_FOUND (or the
// error of the look-up) when there is none, ERROR_INVALID_FUNCTION for anything else.
Error inspectSerialDevice(const std::string& path);
// The same for what a descriptor (an O_PATH one: no open's effects) refers to, by its status:
// the check and the open that follows it then see one and the same device.
Error inspectSerialDevice(const struct stat& st);

}  // namespace plat
