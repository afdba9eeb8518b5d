/*
 * Exercises TermiosPort over pseudo-terminals, so no serial hardware is needed. The fixture holds
 * both ends: bytes go in and out through master_, as from a device, while line settings and
 * exclusive mode are read through peer_, a second descriptor on the slave that the port opens by
 * name. Lock files go into a temporary folder, where tests read them or plant a lock of another
 * process. The TermiosPortOpen tests pass paths that must be refused, some with poll or inotify
 * showing that nothing was opened. Tests that make device nodes or change user skip themselves
 * unless run as root.
 */
#include "platform/sys/termios_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// A pseudo-terminal pair: the test plays the device on the master side.
class PtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        int slave = -1;
        char name[256] = {};
        ASSERT_EQ(openpty(&master_, &slave, name, nullptr, nullptr), 0);
        // The port opens the slave by name; this descriptor only keeps it from hanging up.
        peer_ = slave;
        slavePath_ = name;
    }
    void TearDown() override {
        // One test closes both descriptors itself and sets them to -1. Without these guards a
        // number closed twice could by then belong to another file.
        if (master_ >= 0) ::close(master_);
        if (peer_ >= 0) ::close(peer_);
    }

    // A failed open is only recorded here, because a gtest ASSERT cannot be used in a function
    // that returns a value; callers check the pointer for null before they use it.
    std::unique_ptr<SerialPort> open() {
        std::unique_ptr<SerialPort> port;
        EXPECT_EQ(TermiosPort::open(slavePath_, {lockDir_}, port), ERROR_SUCCESS);
        return port;
    }
    // Writes from the device's side and waits (at most 2 s) until the port's side has it all
    // queued: the pty hands it over in pieces.
    void deviceSends(const std::string& bytes, SerialPort& port) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        std::size_t waiting = 0;
        // clearErrors overwrites waiting with the number of bytes queued now, so it is a running
        // total and nothing is added up here.
        while (waiting < bytes.size() && std::chrono::steady_clock::now() < deadline) {
            bool ready = false;
            ASSERT_EQ(port.waitForInput(10, ready), ERROR_SUCCESS);
            ASSERT_EQ(port.clearErrors(waiting), ERROR_SUCCESS);
            // Once part of the bytes is queued, waitForInput has no reason to wait, so without
            // this pause the loop would spin until the rest arrives.
            if (ready && waiting < bytes.size())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(waiting, bytes.size());
    }
    static std::size_t queued(SerialPort& port) {
        std::size_t waiting = 0;
        EXPECT_EQ(port.clearErrors(waiting), ERROR_SUCCESS);
        return waiting;
    }
    // The lock is named after the last part of the device path: a slave /dev/pts/5 gives LCK..5 in
    // the lock folder.
    std::string lockFile() const {
        return lockDir_ + "/LCK.." + fs::path(slavePath_).filename().string();
    }

    int master_ = -1;
    int peer_ = -1;
    std::string slavePath_;
    // Must stay declared before lockDir_, which is a reference into it: members are initialised in
    // the order of their declaration.
    vxtest::TempDir locks_;
    const std::string& lockDir_ = locks_.path();
};

TEST_F(PtyTest, OpenMakesTheLineRaw) {
    auto port = open();
    ASSERT_NE(port, nullptr);
    termios t{};
    // Settings belong to the terminal, not to a descriptor, so peer_ sees what the port set
    // through its own.
    ASSERT_EQ(tcgetattr(peer_, &t), 0);
    EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON | ISTRIP), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_NE(t.c_cflag & CLOCAL, 0u);
    EXPECT_NE(t.c_cflag & CREAD, 0u);
}

TEST_F(PtyTest, BytesPassUnchangedBothWays) {
    auto port = open();
    ASSERT_NE(port, nullptr);
    // Seven bytes that a cooked line would alter: with newline translation on output, each \n
    // would leave as \r\n and nine would arrive.
    const std::string out = "AT\r\n\x03\xff\n";
    std::size_t written = 0;
    ASSERT_EQ(port->write(out.data(), out.size(), written), ERROR_SUCCESS);
    EXPECT_EQ(written, out.size());
    std::string seen(out.size(), '\0');
    ASSERT_EQ(::read(master_, seen.data(), seen.size()), static_cast<ssize_t>(out.size()));
    EXPECT_EQ(seen, out);

    // In a cooked line \r would be read as \n and \x1a taken as the suspend character. It also
    // stands last with no newline after it, so line-wise input would hold it back.
    const std::string in = "\r\nOK\r\n\x1a";
    deviceSends(in, *port);
    std::string got(64, '\0');
    std::size_t n = 0;
    ASSERT_EQ(port->read(got.data(), got.size(), n), ERROR_SUCCESS);
    EXPECT_EQ(got.substr(0, n), in);
}

TEST_F(PtyTest, NothingWaitingReadsZeroAtOnce) {
    auto port = open();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(queued(*port), 0u);
    char buf[16];
    // Starts at a wrong value, as ready does below, so the test passes only if the call really
    // writes its result.
    std::size_t got = 99;
    ASSERT_EQ(port->read(buf, sizeof buf, got), ERROR_SUCCESS);
    EXPECT_EQ(got, 0u);
    bool ready = true;
    ASSERT_EQ(port->waitForInput(5, ready), ERROR_SUCCESS);
    EXPECT_FALSE(ready);
}

TEST_F(PtyTest, ShortReadLeavesTheRestQueued) {
    auto port = open();
    ASSERT_NE(port, nullptr);
    const std::string in(3000, 'z');
    deviceSends(in, *port);
    std::string buf(1000, '\0');
    std::size_t got = 0;
    ASSERT_EQ(port->read(buf.data(), buf.size(), got), ERROR_SUCCESS);
    EXPECT_EQ(got, 1000u);
    EXPECT_EQ(queued(*port), 2000u);
}

// A pty keeps speed, stop bits and odd parity's flag, but always runs eight data bits and no
// parity.
TEST_F(PtyTest, SpeedAndStopBitsAreVisibleOnTheLine) {
    auto port = open();
    ASSERT_NE(port, nullptr);
    // The state lists baud rate, data bits, parity and stop bits. A stopBits of 2 must set CSTOPB,
    // which means two stop bits; 0 must leave it clear, which means one.
    struct Case {
        CommState state;
        speed_t speed;
        bool cstopb;
    } cases[] = {
        {{115200, 8, 0, 0}, B115200, false},
        {{57600, 8, 0, 0}, B57600, false},
        {{19200, 8, 0, 2}, B19200, true},
        {{9600, 8, 0, 0}, B9600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state.baudRate);
        ASSERT_EQ(port->setState(c.state), ERROR_SUCCESS);
        termios t{};
        ASSERT_EQ(tcgetattr(peer_, &t), 0);
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.cstopb);
        // Reading back goes through the port, so both directions of the translation are checked:
        // 19200 with stopBits 2 must come back as just that.
        CommState back;
        ASSERT_EQ(port->getState(back), ERROR_SUCCESS);
        EXPECT_EQ(back.baudRate, c.state.baudRate);
        EXPECT_EQ(back.byteSize, 8);
        EXPECT_EQ(back.parity, 0);
        EXPECT_EQ(back.stopBits, c.state.stopBits);
    }
}

TEST_F(PtyTest, FramingTheDriverRefusesFailsAndChangesNothing) {
    auto port = open();
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(port->setState(CommState{57600, 8, 0, 0}), ERROR_SUCCESS);
    // tcsetattr may report success after making only part of a change, and a pty keeps eight data
    // bits whatever is asked, so its success alone proves nothing. The speed in the same request
    // must not stick either: 57600 stays, not 19200.
    EXPECT_EQ(port->setState(CommState{19200, 7, 2, 0}), ERROR_NOT_SUPPORTED);
    CommState now;
    ASSERT_EQ(port->getState(now), ERROR_SUCCESS);
    EXPECT_EQ(now.baudRate, 57600u);
    EXPECT_EQ(now.byteSize, 8);
}

TEST_F(PtyTest, InvalidSettingsAreRefusedAndLeaveTheLineAlone) {
    auto port = open();
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(port->setState(CommState{57600, 8, 0, 0}), ERROR_SUCCESS);
    // Beside values out of range there are combinations: stopBits 2 is accepted with eight data
    // bits in the speed test, but refused here with five.
    const CommState bad[] = {{12345, 8, 0, 0}, {0, 8, 0, 0},    {9600, 9, 0, 0}, {9600, 4, 0, 0},
                             {9600, 8, 5, 0},  {9600, 8, 0, 1}, {9600, 5, 0, 2}, {9600, 8, 0, 3}};
    for (const CommState& s : bad) {
        SCOPED_TRACE(testing::Message()
                     << s.baudRate << " " << int(s.byteSize) << int(s.parity) << int(s.stopBits));
        EXPECT_EQ(port->setState(s), ERROR_INVALID_PARAMETER);
    }
    CommState now;
    ASSERT_EQ(port->getState(now), ERROR_SUCCESS);
    EXPECT_EQ(now.baudRate, 57600u);
}

TEST_F(PtyTest, SpeedChangeKeepsWaitingBytes) {
    auto port = open();
    ASSERT_NE(port, nullptr);
    deviceSends("OK\r\n", *port);
    // Applying settings with a flush (TCSAFLUSH) would throw away the four bytes that came before
    // the change.
    ASSERT_EQ(port->setState(CommState{19200, 8, 0, 0}), ERROR_SUCCESS);
    EXPECT_EQ(queued(*port), 4u);
}

TEST_F(PtyTest, SecondOpenIsDeniedEvenForRoot) {
    auto first = open();
    ASSERT_NE(first, nullptr);
    std::unique_ptr<SerialPort> second;
    // Exclusive mode does not stop a privileged process on Linux, so the refusal cannot rest on it
    // alone. The lock's holder here is this very process, and that must count as taken too.
    EXPECT_EQ(TermiosPort::open(slavePath_, {lockDir_}, second), ERROR_ACCESS_DENIED);
    EXPECT_EQ(second, nullptr);
    first.reset();
    EXPECT_EQ(TermiosPort::open(slavePath_, {lockDir_}, second), ERROR_SUCCESS);
}

TEST_F(PtyTest, LockFileIsCreatedAndRemovedOnClose) {
    {
        auto port = open();
        ASSERT_NE(port, nullptr);
        std::ifstream in(lockFile());
        int pid = 0;
        in >> pid;
        EXPECT_EQ(pid, ::getpid());
    }
    EXPECT_FALSE(fs::exists(lockFile()));
}

TEST_F(PtyTest, LiveLockBlocksAndStaleLockDoesNot) {
    // A process that has ended leaves a stale lock.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    // Reaping matters: until then the ended child is a zombie whose process number still exists,
    // and its lock would look live.
    ASSERT_EQ(waitpid(child, nullptr, 0), child);

    // Process 1 is always running, so its lock is live. The rows also cover both ways of writing
    // the number, padded with blanks and bare.
    struct Case {
        const char* what;
        std::string content;
        Error expected;
    } cases[] = {
        {"live (init)", "         1\n", ERROR_ACCESS_DENIED},
        {"stale", std::to_string(child) + "\n", ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The temporary stream is closed at the end of this statement, so the content is in the
        // file before the open below reads it.
        std::ofstream(lockFile()) << c.content;
        std::unique_ptr<SerialPort> port;
        EXPECT_EQ(TermiosPort::open(slavePath_, {lockDir_}, port), c.expected);
        // A lock file must be there in both rows: the live one is left to its holder, and the
        // stale one has given way to the port's own.
        EXPECT_EQ(fs::exists(lockFile()),
                  c.expected == ERROR_SUCCESS || c.expected == ERROR_ACCESS_DENIED);
        port.reset();
        // Clears the live lock, which the refused open left behind, for the next row. After a
        // successful open the port has already removed its file, and removing a missing file is no
        // error.
        fs::remove(lockFile());
    }
}

// A port named by mistake (another terminal) or kept open by the device's side must be usable
// again after the session: cooked as it was, and not exclusive.
TEST_F(PtyTest, CloseRestoresTheLineAndEndsExclusiveMode) {
    termios cooked{};
    ASSERT_EQ(tcgetattr(peer_, &cooked), 0);
    cooked.c_lflag |= ECHO | ICANON | ISIG;
    cooked.c_iflag |= ICRNL;
    cooked.c_oflag |= OPOST;
    ASSERT_EQ(cfsetspeed(&cooked, B9600), 0);
    ASSERT_EQ(tcsetattr(peer_, TCSANOW, &cooked), 0);
    int exclusive = -1;
    {
        auto port = open();
        ASSERT_NE(port, nullptr);
        // Moves the speed away from 9600, so that the close has to bring back the speed as well as
        // the flags.
        ASSERT_EQ(port->setState(CommState{115200, 8, 0, 0}), ERROR_SUCCESS);
        ASSERT_EQ(::ioctl(peer_, TIOCGEXCL, &exclusive), 0);
        EXPECT_EQ(exclusive, 1);
    }
    // peer_ has kept the terminal alive throughout, so these are the settings the close left
    // behind, not the defaults of a fresh terminal.
    termios after{};
    ASSERT_EQ(tcgetattr(peer_, &after), 0);
    EXPECT_EQ(after.c_lflag, cooked.c_lflag);
    EXPECT_EQ(after.c_iflag, cooked.c_iflag);
    EXPECT_EQ(after.c_oflag, cooked.c_oflag);
    EXPECT_EQ(after.c_cflag, cooked.c_cflag);
    EXPECT_EQ(cfgetospeed(&after), static_cast<speed_t>(B9600));
    ASSERT_EQ(::ioctl(peer_, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
}

// Named through a link (as /dev/serial/by-id gives them), the port is locked under the link's
// name and the device's, so programs that know it by either name see it taken.
TEST_F(PtyTest, PortNamedThroughALinkIsLockedUnderBothNames) {
    // Kept apart from the lock folder, which must be found empty once the port is closed.
    vxtest::TempDir links;
    const std::string link = links / "usb-Veltrix-if00";
    fs::create_symlink(slavePath_, link);
    std::unique_ptr<SerialPort> port;
    ASSERT_EQ(TermiosPort::open(link, {lockDir_}, port), ERROR_SUCCESS);
    EXPECT_TRUE(fs::exists(lockFile()));
    EXPECT_TRUE(fs::exists(lockDir_ + "/LCK..usb-Veltrix-if00"));
    port.reset();
    EXPECT_TRUE(fs::is_empty(lockDir_));

    // The link's basename held (another port's link may share it): the device's names decide,
    // and the lock held stays its holder's.
    std::ofstream(lockDir_ + "/LCK..usb-Veltrix-if00") << "         1\n";
    ASSERT_EQ(TermiosPort::open(link, {lockDir_}, port), ERROR_SUCCESS);
    port.reset();
    EXPECT_EQ(vxtest::fileText(lockDir_ + "/LCK..usb-Veltrix-if00"), "         1\n");
    // With the link's lock gone, only the device's own lock can cause the refusal below.
    fs::remove(lockDir_ + "/LCK..usb-Veltrix-if00");
    std::ofstream(lockFile()) << "         1\n";
    EXPECT_EQ(TermiosPort::open(link, {lockDir_}, port), ERROR_ACCESS_DENIED);
}

// A FIFO named as the port is not opened at all: whoever waits on its other end sees nothing.
TEST(TermiosPortOpen, FifoIsNotOpened) {
    vxtest::TempDir temp;
    const std::string fifo = temp / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Without O_NONBLOCK this open would block until a writer came. The reader must also be there
    // first, so that a passing writer would leave its trace.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::unique_ptr<SerialPort> port;
    EXPECT_EQ(TermiosPort::open(fifo, {temp.path()}, port), ERROR_INVALID_FUNCTION);
    // A writer that came and went would leave POLLHUP.
    pollfd p{reader, POLLIN, 0};
    // Zero means that no event is pending; poll reports POLLHUP even though only POLLIN is asked
    // for.
    EXPECT_EQ(::poll(&p, 1, 0), 0);
    ::close(reader);
}

TEST_F(PtyTest, ClosedPeerFailsEveryOperationWithoutHanging) {
    auto port = open();
    ASSERT_NE(port, nullptr);
    ::close(peer_);
    // Marks the descriptor as closed for TearDown. Closing the master next hangs up the line under
    // the port.
    peer_ = -1;
    ::close(master_);
    master_ = -1;
    std::size_t n = 0;
    bool ready = false;
    char byte = 0;
    EXPECT_NE(port->clearErrors(n), ERROR_SUCCESS);
    EXPECT_NE(port->read(&byte, 1, n), ERROR_SUCCESS);
    // A wait that merely ran out would return ERROR_SUCCESS with ready false, as on an idle line;
    // a hung-up line must give an error instead.
    EXPECT_NE(port->waitForInput(10000, ready), ERROR_SUCCESS);
    EXPECT_NE(port->write("AT\r\n", 4, n), ERROR_SUCCESS);
    // A lost line must not be reported with the code that open gives for a port in use.
    EXPECT_NE(port->clearErrors(n), ERROR_ACCESS_DENIED);
}

// A character device that is no terminal is not even opened: opening some has effects (a
// watchdog starts counting down). Private device nodes, watched for every open.
TEST(TermiosPortOpen, CharacterDevicesThatAreNoTerminalsAreNotOpened) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make device nodes";
    vxtest::TempDir temp;
    // Non-blocking, so that a read with no event queued fails at once instead of waiting for one.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    const struct {
        const char* name;
        unsigned major, minor;
    } devices[] = {{"zero", 1, 5}, {"null", 1, 3}, {"random", 1, 8}};
    for (const auto& d : devices) {
        SCOPED_TRACE(d.name);
        const std::string node = temp / d.name;
        ASSERT_EQ(::mknod(node.c_str(), S_IFCHR | 0666, makedev(d.major, d.minor)), 0);
        // The watch is on this node's own inode, so other programs opening the system's /dev/null
        // or /dev/zero do not show up here.
        ASSERT_GE(::inotify_add_watch(watch, node.c_str(), IN_OPEN), 0);
        std::unique_ptr<SerialPort> port;
        EXPECT_EQ(TermiosPort::open(node, {temp.path()}, port), ERROR_INVALID_FUNCTION);
        EXPECT_EQ(port, nullptr);
        char events[4096];
        EXPECT_LT(::read(watch, events, sizeof events), 0) << "opened";
    }
    ::close(watch);
}

// A user flips the port's link between a terminal and a device that is none while the port is
// opened again and again: the check and the open see one device, so the other is never opened.
TEST_F(PtyTest, ALinkFlippedDuringTheOpenNeverOpensTheDeviceThatIsNoTerminal) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a device node";
    vxtest::TempDir temp;
    const std::string null = temp / "null";
    ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, null.c_str(), IN_OPEN), 0);
    const std::string link = temp / "port";
    ASSERT_EQ(::symlink(slavePath_.c_str(), link.c_str()), 0);
    std::atomic<bool> stop{false};
    std::thread flipper([&] {
        const std::string next = temp / "next";
        for (bool toNull = true; !stop; toNull = !toNull) {
            ::unlink(next.c_str());
            // The new link is made under another name and renamed over the old one. The rename is
            // atomic, so the path exists at every moment and an open meets one target or the
            // other, never a gap.
            if (::symlink(toNull ? null.c_str() : slavePath_.c_str(), next.c_str()) == 0)
                ::rename(next.c_str(), link.c_str());
        }
    });
    int opened = 0;
    int refused = 0;
    // Many rounds, because only chance puts a flip between the check and the open. Results other
    // than these two codes are counted in neither total.
    for (int i = 0; i < 1500; ++i) {
        std::unique_ptr<SerialPort> port;
        const Error e = TermiosPort::open(link, {lockDir_}, port);
        if (e == ERROR_SUCCESS) ++opened;
        if (e == ERROR_INVALID_FUNCTION) ++refused;
    }
    stop = true;
    // The thread uses this test's locals by reference, so it must have ended before they go.
    flipper.join();
    int opensOfNull = 0;
    char events[4096];
    // Reads until the queue is empty. A watch on a file itself yields events without a name, so
    // each has the size of the bare struct: 32 bytes read are two opens.
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
        opensOfNull += static_cast<int>(static_cast<std::size_t>(n) / sizeof(inotify_event));
    ::close(watch);
    EXPECT_EQ(opensOfNull, 0);
    // Both sides of the flip were met.
    EXPECT_GT(opened, 0);
    // Had one target never been met, the zero count above would prove nothing.
    EXPECT_GT(refused, 0);
}

TEST(TermiosPortOpen, FailuresTable) {
    vxtest::TempDir temp;
    const std::string& dir = temp.path();
    std::ofstream(dir + "/plain") << "x";
    // A missing folder counts as a missing file, since the system reports both as ENOENT. A plain
    // file used as a folder gives ENOTDIR and so a code of its own.
    struct Case {
        std::string path;
        Error expected;
    } cases[] = {
        {dir + "/missing", ERROR_FILE_NOT_FOUND},    {dir + "/nodir/ttyX", ERROR_FILE_NOT_FOUND},
        {dir + "/plain/ttyX", ERROR_PATH_NOT_FOUND}, {dir + "/plain", ERROR_INVALID_FUNCTION},
        {"/dev/null", ERROR_INVALID_FUNCTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::unique_ptr<SerialPort> port;
        EXPECT_EQ(TermiosPort::open(c.path, {dir}, port), c.expected);
        EXPECT_EQ(port, nullptr);
    }
}

TEST_F(PtyTest, PortTheUserMayNotOpenIsNotInUse) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
    ASSERT_EQ(::chmod(slavePath_.c_str(), 0600), 0);
    // Any user may create locks here, so the failure can come only from the port's own mode.
    ASSERT_EQ(::chmod(lockDir_.c_str(), 0777), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user is no longer root, the process may not change its
        // group. This happens in a child because the privileges cannot be regained.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(100);
        std::unique_ptr<SerialPort> port;
        const Error e = TermiosPort::open(slavePath_, {lockDir_}, port);
        // The exit code carries the result to the parent: 0 for the expected error, 1 for another,
        // 100 if the user could not be changed. _exit skips the cleanup that belongs to the
        // parent, such as removing the temporary folder.
        _exit(e == ERROR_PRIVILEGE_NOT_HELD ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace plat
