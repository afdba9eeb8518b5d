// A serial port on a POSIX terminal device (termios).
//
// open() takes the device exclusively: flock (which also holds against root), TIOCEXCL, and UUCP
// lock files under the device's name and, for a port named through a link, the link's name. A
// device held by another program gives ERROR_ACCESS_DENIED; one the user may not open
// (EACCES/EPERM, e.g. not in the dialout group) gives ERROR_PRIVILEGE_NOT_HELD, which is not "in
// use"; anything but a terminal (serial_ports.h: inspectSerialDevice) is not opened at all and
// gives ERROR_INVALID_FUNCTION, as a device that turns out no terminal once open does. The line is
// made raw (no echo, no line editing, no CR/LF translation, no signals, CLOCAL|CREAD) and reads
// never block. Closing waits (up to a second) for the output still queued to leave, then puts back
// the settings the line had at open and ends the exclusive mode, so that the device is as it was
// found.
//
// A device that went away (pty master closed, adapter pulled) fails the next clearErrors, read,
// write or waitForInput with ERROR_DEVICE_NOT_CONNECTED (or the errno's code).
#pragma once

#include <termios.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sys/fd.h"
#include "platform/sys/serial.h"
#include "platform/sys/uucp_lock.h"

namespace plat {

class TermiosPort final : public SerialPort {
public:
    // How long a write waits for room in the driver's queue before it gives up.
    static constexpr int kWriteStallMs = 5000;
    // How long closing waits for the output to leave before the settings are put back.
    static constexpr int kDrainMs = 1000;

    // Drains the output (bounded), puts back the line settings found at open and clears the
    // exclusive mode.
    ~TermiosPort() override;

    // Opens devicePath; lockDirectories are where UUCP locks are looked for and made.
    static Error open(const std::string& devicePath,
                      const std::vector<std::string>& lockDirectories,
                      std::unique_ptr<SerialPort>& port);

    Error getState(CommState& state) override;
    Error setState(const CommState& state) override;
    Error write(const void* data, std::size_t size, std::size_t& written) override;
    Error clearErrors(std::size_t& inQueue) override;
    Error read(void* data, std::size_t size, std::size_t& got) override;
    Error waitForInput(std::uint32_t timeoutMs, bool& ready,
                       CallSite caller = CallSite::current()) override;

private:
    TermiosPort(UniqueFd fd, std::unique_ptr<UucpLock> lock, const termios& original);
    // 0 while the device is there, else the error its hang-up gives.
    Error hangUpError();

    UniqueFd fd_;
    std::unique_ptr<UucpLock> lock_;
    termios original_;
};

}  // namespace plat
