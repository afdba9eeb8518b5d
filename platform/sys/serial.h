// Serial ports, as the system sees a Windows COM port: raw 8-bit bytes, no echo, no line editing,
// no CR/LF translation, opened exclusively.
//
// Every operation returns an Error (0 on success). A failed operation leaves its out-arguments as
// they were, except where said otherwise.
//
// Port names: "COMn" is looked up in the registry's
// HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM (value name = device path, data = "COMn"), else
// it means /dev/ttyS(n-1); a name with a "/" is a path; any other name is a device under /dev. A
// name the installed PortStandIn knows is its port instead of the operating system's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sys/call_site.h"
#include "platform/sys/error.h"

namespace plat {

// The part of a port's device control settings the system changes (Win32 DCB fields and codes).
struct CommState {
    std::uint32_t baudRate = 0;
    std::uint8_t byteSize = 8;
    std::uint8_t parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
    std::uint8_t stopBits = 0;  // 0 one, 1 one and a half, 2 two
};

class SerialPort {
public:
    virtual ~SerialPort() = default;  // closes the port (CloseHandle)

    // GetCommState: the current speed, data bits, parity and stop bits.
    virtual Error getState(CommState& state) = 0;
    // SetCommState: sets exactly these four; every other setting stays as the driver has it.
    virtual Error setState(const CommState& state) = 0;
    // WriteFile, synchronous: written receives the number of bytes the driver took, on failure
    // too. A driver that takes nothing for several seconds (flow control) gives ERROR_TIMEOUT.
    virtual Error write(const void* data, std::size_t size, std::size_t& written) = 0;
    // ClearCommError: clears and discards line errors; inQueue receives the bytes waiting.
    virtual Error clearErrors(std::size_t& inQueue) = 0;
    // ReadFile of at most size bytes that never blocks: got receives what was read (0 when
    // nothing is waiting).
    virtual Error read(void* data, std::size_t size, std::size_t& got) = 0;
    // Waits until input is waiting or timeoutMs passed, without spinning: ready tells which. A
    // vanished device gives an error. caller names the wait when a virtual clock finds it spins.
    virtual Error waitForInput(std::uint32_t timeoutMs, bool& ready,
                               CallSite caller = CallSite::current()) = 0;
};

// CreateFileA on a port name (read and write, no sharing, existing device): a port held by another
// program (UUCP lock file, flock or TIOCEXCL) gives ERROR_ACCESS_DENIED; a missing one
// ERROR_FILE_NOT_FOUND; one the user may not open (permissions) ERROR_PRIVILEGE_NOT_HELD; a file
// that is not a terminal ERROR_INVALID_FUNCTION. A device that vanished while open fails the next
// clearErrors, read, write or waitForInput (ERROR_DEVICE_NOT_CONNECTED), it never hangs them.
// port is set only on success.
Error openSerialPort(std::string_view name, std::unique_ptr<SerialPort>& port);

// The device path a port name stands for (after the SERIALCOMM lookup), or "" for a name that
// the installed PortStandIn knows.
std::string resolvePortName(std::string_view name);

// A stand-in for the operating system's ports (the tests' in-process devices, in the test support
// library vx_sys_testing): while one is installed, openSerialPort and resolvePortName ask it
// first about every name.
class PortStandIn {
public:
    virtual ~PortStandIn() = default;
    // Whether name is one of its ports.
    virtual bool hasPort(std::string_view name) = 0;
    // Opens one of its ports, with openSerialPort's results.
    virtual Error openPort(std::string_view name, std::unique_ptr<SerialPort>& port) = 0;
};

// Installs the stand-in (null: none) and returns the previous one.
PortStandIn* setPortStandIn(PortStandIn* standIn);

}  // namespace plat
