#include "platform/sys/termios_port.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sys/notes.h"
#include "platform/sys/serial_ports.h"

namespace plat {

namespace {

struct SpeedRow {
    std::uint32_t baud;
    speed_t code;
};

constexpr SpeedRow kSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// ERROR_ACCESS_DENIED stays "held by another program", as a COM port's open gives it; a port the
// user may not open has a code of its own, so that callers can tell the two apart.
Error openError(int err) {
    switch (err) {
        case EACCES:
        case EPERM:
            return ERROR_PRIVILEGE_NOT_HELD;
        case EBUSY:
        case EWOULDBLOCK:
            return ERROR_ACCESS_DENIED;
        default:
            return errorFromErrno(err);
    }
}

// The error code alone names neither the device nor the remedy; the note says which device, why,
// and what to do.
void noteRefusedPort(const std::string& devicePath, const struct stat& device, int err) {
    const group* owner = ::getgrgid(device.st_gid);
    const std::string name = owner != nullptr ? owner->gr_name : "dialout";
    leaveNote("cannot open " + devicePath + ": " + std::strerror(err) +
              "; serial ports are for the members of group " + name + ": sudo usermod -aG " + name +
              " $USER, then log in again");
}

Error ioError(int err) {
    return err == EIO || err == ENXIO || err == ENODEV ? ERROR_DEVICE_NOT_CONNECTED
                                                       : errorFromErrno(err);
}

// As a COM port: one and a half stop bits go only with five data bits, two only with more.
bool validFraming(const CommState& s) {
    if (s.byteSize < 5 || s.byteSize > 8 || s.parity > 4) return false;
    switch (s.stopBits) {
        case 0:
            return true;
        case 1:
            return s.byteSize == 5;
        case 2:
            return s.byteSize != 5;
        default:
            return false;
    }
}

void makeRaw(termios& t) {
    t.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

// Waits until the driver has sent what was written, at most about maxMs: tcdrain could wait for
// ever on a line held by flow control.
void drainOutput(int fd, int maxMs) {
    constexpr int kStepMs = 10;
    for (int waited = 0; waited < maxMs; waited += kStepMs) {
        int queued = 0;
        if (::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) return;
        ::poll(nullptr, 0, kStepMs);
    }
}

}  // namespace

TermiosPort::TermiosPort(UniqueFd fd, std::unique_ptr<UucpLock> lock, const termios& original)
    : fd_(std::move(fd)), lock_(std::move(lock)), original_(original) {}

TermiosPort::~TermiosPort() {
    // The last command leaves at the speed it was written at, not at the one put back.
    drainOutput(fd_.get(), kDrainMs);
    // The line as we found it, and open to others again: a port named by mistake (another
    // terminal) must not stay raw or exclusive.
    ::tcsetattr(fd_.get(), TCSANOW, &original_);
    ::ioctl(fd_.get(), TIOCNXCL);
}

Error TermiosPort::open(const std::string& devicePath,
                        const std::vector<std::string>& lockDirectories,
                        std::unique_ptr<SerialPort>& port) {
    // A serial port is a character device of the tty class: anything else is not opened at all
    // (a FIFO's open, for one, has effects of its own, and some devices' open starts a
    // watchdog). The check looks at what an O_PATH descriptor holds, which has no open's
    // effects, and the open goes through that descriptor: a link flipped meanwhile cannot
    // have another device opened than the one checked.
    UniqueFd where(retryOnEintr([&] { return ::open(devicePath.c_str(), O_PATH | O_CLOEXEC); }));
    if (!where) return openError(errno);
    struct stat before {};
    if (::fstat(where.get(), &before) != 0) return openError(errno);
    if (const Error e = inspectSerialDevice(before); e != ERROR_SUCCESS) return e;
    // Non-blocking so that neither the open (carrier) nor any read waits.
    const std::string checked = "/proc/self/fd/" + std::to_string(where.get());
    UniqueFd fd(retryOnEintr(
        [&] { return ::open(checked.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); }));
    if (!fd) {
        const int err = errno;
        if (err == EACCES || err == EPERM) noteRefusedPort(devicePath, before, err);
        return openError(err);
    }
    // The device checked, and a terminal.
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0 || opened.st_dev != before.st_dev ||
        opened.st_ino != before.st_ino || opened.st_rdev != before.st_rdev ||
        !S_ISCHR(opened.st_mode)) {
        return ERROR_INVALID_FUNCTION;
    }
    if (!::isatty(fd.get())) return ERROR_INVALID_FUNCTION;
    // Advisory lock between programs; unlike TIOCEXCL it also holds against root.
    if (retryOnEintr([&] { return ::flock(fd.get(), LOCK_EX | LOCK_NB); }) != 0)
        return openError(errno);
    // The lock files that other serial programs look for: under the device's name, and under
    // the link's own name when the port was named through one (as other programs name it).
    char real[PATH_MAX];
    std::vector<std::string> names{devicePath};
    if (::realpath(devicePath.c_str(), real) != nullptr) names.insert(names.begin(), real);
    auto lock = std::make_unique<UucpLock>();
    if (const Error e = lock->acquire(lockDirectories, names); e != ERROR_SUCCESS) return e;
    // The settings to put back on close.
    termios original{};
    if (::tcgetattr(fd.get(), &original) != 0) return openError(errno);
    // Later opens by others fail with EBUSY (except root's).
    if (::ioctl(fd.get(), TIOCEXCL) != 0) return openError(errno);
    // Raw bytes as a COM port gives them; speed and framing stay as the driver has them.
    termios t = original;
    makeRaw(t);
    if (::tcsetattr(fd.get(), TCSANOW, &t) != 0) {
        ::ioctl(fd.get(), TIOCNXCL);
        return openError(errno);
    }
    port.reset(new TermiosPort(std::move(fd), std::move(lock), original));
    return ERROR_SUCCESS;
}

Error TermiosPort::getState(CommState& state) {
    termios t{};
    if (::tcgetattr(fd_.get(), &t) != 0) return ioError(errno);
    const speed_t code = ::cfgetospeed(&t);
    CommState s;
    for (const SpeedRow& row : kSpeeds) {
        if (row.code == code) s.baudRate = row.baud;
    }
    switch (t.c_cflag & CSIZE) {
        case CS5:
            s.byteSize = 5;
            break;
        case CS6:
            s.byteSize = 6;
            break;
        case CS7:
            s.byteSize = 7;
            break;
        default:
            s.byteSize = 8;
            break;
    }
    if ((t.c_cflag & PARENB) == 0) {
        s.parity = 0;
    } else if ((t.c_cflag & CMSPAR) != 0) {
        s.parity = (t.c_cflag & PARODD) != 0 ? 3 : 4;
    } else {
        s.parity = (t.c_cflag & PARODD) != 0 ? 1 : 2;
    }
    // With five data bits the driver sends one and a half stop bits for CSTOPB.
    if ((t.c_cflag & CSTOPB) == 0) {
        s.stopBits = 0;
    } else {
        s.stopBits = s.byteSize == 5 ? 1 : 2;
    }
    state = s;
    return ERROR_SUCCESS;
}

Error TermiosPort::setState(const CommState& state) {
    const SpeedRow* speed = nullptr;
    for (const SpeedRow& row : kSpeeds) {
        if (row.baud == state.baudRate) speed = &row;
    }
    if (speed == nullptr || !validFraming(state)) {
        return ERROR_INVALID_PARAMETER;
    }
    termios before{};
    if (::tcgetattr(fd_.get(), &before) != 0) return ioError(errno);
    termios t = before;
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    t.c_cflag |= kSizes[state.byteSize - 5];
    static constexpr tcflag_t kParities[] = {0, PARENB | PARODD, PARENB, PARENB | CMSPAR | PARODD,
                                             PARENB | CMSPAR};
    t.c_cflag |= kParities[state.parity];
    if (state.stopBits != 0) t.c_cflag |= CSTOPB;
    if (::cfsetispeed(&t, speed->code) != 0 || ::cfsetospeed(&t, speed->code) != 0)
        return ERROR_INVALID_PARAMETER;
    if (::tcsetattr(fd_.get(), TCSANOW, &t) != 0) return ioError(errno);
    // tcsetattr succeeds when the driver took any part of it (a pty ignores data bits and
    // parity): check that it took all, and put the old settings back when not.
    CommState taken;
    const Error e = getState(taken);
    if (e == ERROR_SUCCESS && taken.baudRate == state.baudRate &&
        taken.byteSize == state.byteSize && taken.parity == state.parity &&
        taken.stopBits == state.stopBits) {
        return ERROR_SUCCESS;
    }
    ::tcsetattr(fd_.get(), TCSANOW, &before);
    return e != ERROR_SUCCESS ? e : ERROR_NOT_SUPPORTED;
}

Error TermiosPort::hangUpError() {
    pollfd p{fd_.get(), 0, 0};
    if (retryOnEintr([&] { return ::poll(&p, 1, 0); }) < 0) return ioError(errno);
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ? ERROR_DEVICE_NOT_CONNECTED
                                                             : ERROR_SUCCESS;
}

Error TermiosPort::write(const void* data, std::size_t size, std::size_t& written) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    Error result = ERROR_SUCCESS;
    while (done < size) {
        const ssize_t n = retryOnEintr([&] { return ::write(fd_.get(), p + done, size - done); });
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            result = ioError(errno);
            break;
        }
        // The driver's queue is full: wait for room, but not forever (flow control may hold it).
        pollfd pf{fd_.get(), POLLOUT, 0};
        const int ready = retryOnEintr([&] { return ::poll(&pf, 1, kWriteStallMs); });
        if (ready < 0) {
            result = ioError(errno);
            break;
        }
        if (ready == 0) {
            result = ERROR_TIMEOUT;
            break;
        }
        if ((pf.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            result = ERROR_DEVICE_NOT_CONNECTED;
            break;
        }
    }
    written = done;
    return result;
}

Error TermiosPort::clearErrors(std::size_t& inQueue) {
    int waiting = 0;
    if (::ioctl(fd_.get(), FIONREAD, &waiting) != 0) return ioError(errno);
    // FIONREAD also says 0 on a pty whose master is gone: only then is poll asked about a
    // hang-up, so taking what waits costs no extra call.
    if (waiting <= 0) {
        if (const Error e = hangUpError(); e != ERROR_SUCCESS) return e;
    }
    inQueue = waiting > 0 ? static_cast<std::size_t>(waiting) : 0;
    return ERROR_SUCCESS;
}

Error TermiosPort::read(void* data, std::size_t size, std::size_t& got) {
    const ssize_t n = retryOnEintr([&] { return ::read(fd_.get(), data, size); });
    if (n < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK) return ioError(errno);
        got = 0;
        return ERROR_SUCCESS;
    }
    // VMIN 0 reads 0 both when nothing waits and after a hang-up; poll tells them apart.
    if (n == 0 && size > 0) {
        if (const Error e = hangUpError(); e != ERROR_SUCCESS) return e;
    }
    got = static_cast<std::size_t>(n);
    return ERROR_SUCCESS;
}

Error TermiosPort::waitForInput(std::uint32_t timeoutMs, bool& ready, CallSite) {
    pollfd p{fd_.get(), POLLIN, 0};
    const int wait = timeoutMs > INT_MAX ? INT_MAX : static_cast<int>(timeoutMs);
    // A signal restarts the wait with the whole time-out: the caller's deadline bounds it anyway.
    if (retryOnEintr([&] { return ::poll(&p, 1, wait); }) < 0) return ioError(errno);
    if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return ERROR_DEVICE_NOT_CONNECTED;
    ready = (p.revents & POLLIN) != 0;
    return ERROR_SUCCESS;
}

}  // namespace plat
