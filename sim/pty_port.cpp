/*
 * Runs the device's side of a pseudo-terminal and the symlink by which clients find it. open()
 * builds everything in steps and calls close() when one fails, so close() must cope with a
 * half-open port. read() empties the master and then samples the client's line settings. write()
 * only appends to pending_, and flush() moves as much of it as the master takes; the owner calls
 * flush() again while wantsWrite() is true.
 */
#include "sim/pty_port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sim {

namespace {

// One mebibyte, the most that write() lets pile up before it discards the older half.
constexpr std::size_t maxPending = 1 << 20;

// Any speed other than 19200 and 57600 is opened as 115200.
speed_t speedCode(std::uint32_t baud) {
    switch (baud) {
        case 19200:
            return B19200;
        case 57600:
            return B57600;
        default:
            return B115200;
    }
}

// Gives 0 for a speed that is not in the table, so 0 means unknown and not a hang-up.
std::uint32_t baudOf(speed_t code) {
    struct Row {
        speed_t code;
        std::uint32_t baud;
    };
    static constexpr Row rows[] = {
        {B300, 300},     {B1200, 1200},   {B2400, 2400},   {B4800, 4800},     {B9600, 9600},
        {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}, {B230400, 230400}};
    for (const Row& r : rows)
        if (r.code == code) return r.baud;
    return 0;
}

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

bool PtyPort::open(const std::string& linkPath, std::uint32_t speed, std::string& error) {
    // Makes a second open() start from nothing: the old descriptors, link and unsent bytes are
    // gone first.
    close();
    // The master, non-blocking so that a client that does not read never stops the device.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    char name[PATH_MAX];
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0 ||
        ::fcntl(master_, F_SETFL, O_NONBLOCK) != 0 || ::fcntl(master_, F_SETFD, FD_CLOEXEC) != 0) {
        error = systemError("cannot create a pseudo-terminal");
        close();
        return false;
    }
    slavePath_ = name;
    // Our own hold on the slave: raw, 8N1 at the device's speed until the client sets its own.
    do slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    while (slave_ < 0 && errno == EINTR);
    termios t{};
    if (slave_ < 0 || ::tcgetattr(slave_, &t) != 0) {
        error = systemError("cannot open " + slavePath_);
        close();
        return false;
    }
    ::cfmakeraw(&t);
    // CLOCAL ignores the modem control lines, which a pseudo-terminal does not have, and CREAD
    // enables the receiver.
    t.c_cflag |= CLOCAL | CREAD;
    ::cfsetispeed(&t, speedCode(speed));
    ::cfsetospeed(&t, speedCode(speed));
    if (::tcsetattr(slave_, TCSANOW, &t) != 0) {
        error = systemError("cannot set up " + slavePath_);
        close();
        return false;
    }
    // The symlink: made beside its place and renamed over it, never over a file of another kind.
    struct stat st {};
    if (::lstat(linkPath.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        error = linkPath + " exists and is not a symlink";
        close();
        return false;
    }
    // The process id keeps two simulators from using the same temporary name. A leftover of that
    // name is removed first, as symlink() fails when the name exists.
    const std::string temp = linkPath + ".new" + std::to_string(::getpid());
    ::unlink(temp.c_str());
    if (::symlink(slavePath_.c_str(), temp.c_str()) != 0 ||
        std::rename(temp.c_str(), linkPath.c_str()) != 0) {
        // The message is made before the unlink below, which could change errno.
        error = systemError("cannot make the link " + linkPath);
        ::unlink(temp.c_str());
        close();
        return false;
    }
    // Set only now, so that the close() of a failed attempt does not touch a link this port did
    // not make.
    linkPath_ = linkPath;
    return true;
}

void PtyPort::close() {
    if (!linkPath_.empty()) {
        char target[PATH_MAX];
        // Another program may have pointed the link elsewhere since, and then it is left in place.
        // readlink() adds no closing NUL, hence the string is built with the length.
        const ssize_t n = ::readlink(linkPath_.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == slavePath_)
            ::unlink(linkPath_.c_str());
        linkPath_.clear();
    }
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    // Marks both ends closed, so that a further close(), also from the destructor, does nothing.
    slave_ = master_ = -1;
    pending_.clear();
}

bool PtyPort::read(std::string& bytes, PtyLineSettings& settings) {
    bytes.clear();
    if (master_ < 0) return false;
    char buf[4096];
    // Reads until the master has nothing more, which the non-blocking mode reports as EAGAIN. End
    // of file and other errors end in false, even if bytes were read before.
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            bytes.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        return false;
    }
    // The master reports the slave's settings: what the client set.
    termios t{};
    if (::tcgetattr(master_, &t) != 0) return false;
    settings.baud = baudOf(::cfgetospeed(&t));
    const tcflag_t size = t.c_cflag & CSIZE;
    settings.byteSize = size == CS5 ? 5 : size == CS6 ? 6 : size == CS7 ? 7 : 8;
    // 1 is odd and 2 even; PARODD counts only when PARENB is set.
    settings.parity = (t.c_cflag & PARENB) == 0 ? 0 : (t.c_cflag & PARODD) != 0 ? 1 : 2;
    settings.stopBits = (t.c_cflag & CSTOPB) != 0 ? 2 : 0;
    return true;
}

void PtyPort::write(const std::string& bytes) {
    if (master_ < 0) return;
    pending_ += bytes;
    // Drops from the front, so the newest output survives. At 1048577 bytes the first 524288 go.
    if (pending_.size() > maxPending) pending_.erase(0, pending_.size() / 2);
    flush();
}

bool PtyPort::flush() {
    while (!pending_.empty() && master_ >= 0) {
        const ssize_t n = ::write(master_, pending_.data(), pending_.size());
        if (n > 0) {
            pending_.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A full pseudo-terminal is no failure: the rest stays in pending_ for the next call.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;
    }
    return true;
}

}  // namespace sim
