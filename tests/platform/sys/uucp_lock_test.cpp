#include "platform/sys/uucp_lock.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include "platform/sys/notes.h"
#include "tests/platform/sys/as_nobody.h"
#include "tests/support/temp_dir.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// A pid that named a process which has ended.
pid_t deadPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// A live process of a known name, ended with the object.
class LiveProcess {
public:
    explicit LiveProcess(const char* name) : pid_(fork()) {
        if (pid_ == 0) {
            ::prctl(PR_SET_NAME, name);
            alarm(30);
            for (;;) pause();
        }
        // Named before anyone looks.
        const std::string comm = "/proc/" + std::to_string(pid_) + "/comm";
        for (int i = 0; i < 500 && vxtest::fileText(comm) != std::string(name) + "\n"; ++i)
            ::usleep(1000);
    }
    ~LiveProcess() {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    LiveProcess(const LiveProcess&) = delete;
    LiveProcess& operator=(const LiveProcess&) = delete;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_;
};

std::string binaryPid(int pid) {
    return std::string(reinterpret_cast<const char*>(&pid), sizeof pid);
}

// Runs fn in a child that is killed after 5 s, so that a check that blocks fails instead of
// hanging the suite; the child's exit status, or -1 when it was killed.
int inChild(const std::function<int()>& fn) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(5);
        _exit(fn());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class UucpLockTest : public ::testing::Test {
protected:
    Error acquire(UucpLock& lock) { return lock.acquire({dir_}, {"/dev/ttyVX0"}); }

    vxtest::TempDir temp_;
    const std::string& dir_ = temp_.path();
    const std::string file_ = dir_ + "/LCK..ttyVX0";
    const std::string ours_ = [] {
        char text[16];
        std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(::getpid()));
        return std::string(text);
    }();
};

// Only a lock whose owner is known and dead is taken over; anything else means "in use" and is
// left as it was.
TEST_F(UucpLockTest, OnlyALockOfAKnownDeadOwnerIsTakenOver) {
    const pid_t dead = deadPid();
    struct Case {
        const char* what;
        std::string content;
        bool taken;
    } cases[] = {
        {"live pid", "         1\n", false},
        {"live pid with program and user", "         1 minicom root\n", false},
        {"dead pid with program and user", "  " + std::to_string(dead) + " minicom root\n", true},
        {"live binary pid", binaryPid(1), false},
        {"dead pid", std::to_string(dead) + "\n", true},
        {"dead binary pid", binaryPid(dead), true},
        {"empty", "", false},
        {"not a pid", "not a pid\n", false},
        {"zero", "         0\n", false},
        {"negative", "        -5\n", false},
        {"over-long", "12345678901\n", false},
        {"over-long, a dead pid after zeros",
         std::string(11 - std::to_string(dead).size(), '0') + std::to_string(dead) + "\n", false},
        {"beyond any pid", "9999999999\n", false},
        {"negative binary pid, a dead group", binaryPid(-dead), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file_) << c.content;
        {
            UucpLock lock;
            EXPECT_EQ(acquire(lock), c.taken ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
            EXPECT_EQ(vxtest::fileText(file_), c.taken ? ours_ : c.content);
            EXPECT_EQ(lock.paths(),
                      c.taken ? std::vector<std::string>{file_} : std::vector<std::string>{});
        }
        EXPECT_EQ(fs::exists(file_), !c.taken);  // ours goes with the object, theirs stays
        fs::remove(file_);
    }
    // Nothing but the lock itself was ever left in the folder.
    EXPECT_TRUE(fs::is_empty(dir_));
}

// A link, a folder or a FIFO at the lock's name is not a lock we can judge: the port is in use,
// the entry stays, and nothing blocks on it.
TEST_F(UucpLockTest, WhatIsNotARegularFileIsInUseAndNeverBlocks) {
    const std::string deadLock = dir_ + "/dead";
    std::ofstream(deadLock) << deadPid() << "\n";
    const std::function<void()> plant[] = {
        [&] { fs::create_symlink(deadLock, file_); },
        [&] { fs::create_directory(file_); },
        [&] { ASSERT_EQ(::mkfifo(file_.c_str(), 0644), 0); },
    };
    for (const auto& make : plant) {
        make();
        SCOPED_TRACE(static_cast<int>(fs::symlink_status(file_).type()));
        EXPECT_EQ(inChild([&] {
                      UucpLock lock;
                      return acquire(lock) == ERROR_ACCESS_DENIED && lock.paths().empty() ? 0 : 1;
                  }),
                  0);
        EXPECT_TRUE(fs::exists(fs::symlink_status(file_)));
        fs::remove(file_);
    }
}

// Many programs find the same stale lock at once: exactly one of them may get the port.
TEST_F(UucpLockTest, RacingTakeoversOfAStaleLockLeaveOneOwner) {
    constexpr int kRounds = 40;
    constexpr int kRacers = 6;
    const std::string stale = std::to_string(deadPid()) + "\n";
    for (int round = 0; round < kRounds; ++round) {
        std::ofstream(file_) << stale;
        int go[2], done[2], release[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(done), 0);
        ASSERT_EQ(::pipe(release), 0);
        std::vector<pid_t> racers;
        for (int i = 0; i < kRacers; ++i) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                alarm(10);
                char byte = 0;
                ::close(go[1]);
                ::close(release[1]);
                if (::read(go[0], &byte, 1) != 0) _exit(3);  // starts when the pipe closes
                UucpLock lock;
                const bool got = acquire(lock) == ERROR_SUCCESS && !lock.paths().empty();
                byte = got ? 'y' : 'n';
                if (::write(done[1], &byte, 1) != 1) _exit(3);
                // Hold it until every racer has tried.
                if (::read(release[0], &byte, 1) != 0) _exit(3);
                _exit(got ? 0 : 1);
            }
            racers.push_back(child);
        }
        ::close(go[0]);
        ::close(go[1]);
        int owners = 0;
        for (int i = 0; i < kRacers; ++i) {
            char byte = 0;
            ASSERT_EQ(::read(done[0], &byte, 1), 1);
            owners += byte == 'y';
        }
        ::close(release[1]);
        for (pid_t p : racers) waitpid(p, nullptr, 0);
        for (int fd : {done[0], done[1], release[0]}) ::close(fd);
        ASSERT_EQ(owners, 1) << "round " << round;
        // The owner's lock (it ended with _exit) and no temporary file beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    }
}

// A port named through a link is locked under the link's names too, as other programs name it:
// its basename, and its path below /dev with "/" as "_" (minicom's name). Every name of the
// device and the link's minicom name refuse the port when held; the link's bare basename, which
// another port's link may share, does not.
TEST_F(UucpLockTest, EveryNameIsLockedOrNone) {
    const std::vector<std::string> names{"/dev/ttyUSB0", "/dev/serial/by-id/usb-Veltrix-if00"};
    const std::vector<std::string> files{"LCK..ttyUSB0", "LCK..usb-Veltrix-if00",
                                         "LCK..serial_by-id_usb-Veltrix-if00"};
    {
        UucpLock lock;
        ASSERT_EQ(lock.acquire({dir_}, names), ERROR_SUCCESS);
        for (const std::string& f : files) EXPECT_EQ(vxtest::fileText(dir_ + "/" + f), ours_) << f;
        EXPECT_EQ(lock.paths().size(), files.size());
        UucpLock second;
        EXPECT_EQ(second.acquire({dir_}, {"/dev/serial/by-id/usb-Veltrix-if00"}),
                  ERROR_ACCESS_DENIED);
    }
    EXPECT_TRUE(fs::is_empty(dir_));
    // Another program holds one of the names: none of the others is kept, or for the link's
    // basename, all of the others are taken.
    for (const std::string& held : files) {
        SCOPED_TRACE(held);
        const bool refuses = held != "LCK..usb-Veltrix-if00";
        std::ofstream(dir_ + "/" + held) << "         1 minicom root\n";
        {
            UucpLock lock;
            EXPECT_EQ(lock.acquire({dir_}, names), refuses ? ERROR_ACCESS_DENIED : ERROR_SUCCESS);
            EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()),
                      refuses ? 1 : 3);
            EXPECT_EQ(vxtest::fileText(dir_ + "/" + held), "         1 minicom root\n");
        }
        EXPECT_EQ(vxtest::fileText(dir_ + "/" + held), "         1 minicom root\n");
        fs::remove(dir_ + "/" + held);
    }
}

// Two ports whose links share a base name, inside /dev and out of it: both open, each under its
// device's names and its link's own, and neither takes the other's lock when it goes.
TEST_F(UucpLockTest, TwoPortsWhoseLinksShareABaseNameBothOpen) {
    const struct {
        const char* what;
        std::vector<std::string> first, second;
        std::vector<std::string> secondsFiles;
    } cases[] = {
        {"outside /dev",
         {"/dev/ttyUSB0", "/home/a/modem"},
         {"/dev/ttyUSB1", "/home/b/modem"},
         {"LCK..ttyUSB1"}},
        {"by id and by path",
         {"/dev/ttyUSB0", "/dev/serial/by-id/port0"},
         {"/dev/ttyUSB1", "/dev/serial/by-path/port0"},
         {"LCK..ttyUSB1", "LCK..serial_by-path_port0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto first = std::make_unique<UucpLock>();
        ASSERT_EQ(first->acquire({dir_}, c.first), ERROR_SUCCESS);
        const std::vector<std::string> firsts = first->paths();
        {
            UucpLock second;
            ASSERT_EQ(second.acquire({dir_}, c.second), ERROR_SUCCESS);
            std::vector<std::string> want;
            for (const std::string& f : c.secondsFiles) want.push_back(dir_ + "/" + f);
            EXPECT_EQ(second.paths(), want);
            // The same port through the other link is still refused.
            UucpLock third;
            EXPECT_EQ(third.acquire({dir_}, {c.first[0], c.second[1]}), ERROR_ACCESS_DENIED);
        }
        for (const std::string& f : firsts) EXPECT_EQ(vxtest::fileText(f), ours_) << f;
        first.reset();
        EXPECT_TRUE(fs::is_empty(dir_));
    }
}

// A live holder is named, with its program where the system shows it, in the note and for the
// caller; a free port names nobody.
TEST_F(UucpLockTest, ALiveHolderIsNamedWithItsProgram) {
    const LiveProcess holder("vx-holder");
    const std::string pid = std::to_string(holder.pid());
    for (const std::string& content : {"  " + pid + "\n", "  " + pid + " minicom root\n"}) {
        SCOPED_TRACE(content);
        std::ofstream(file_) << content;
        std::vector<std::string> said;
        {
            HeldNotes notes([&said](const std::string& note) { said.push_back(note); });
            UucpLock lock;
            EXPECT_EQ(acquire(lock), ERROR_ACCESS_DENIED);
        }
        EXPECT_EQ(said,
                  std::vector<std::string>{file_ + " is held by process " + pid + " (vx-holder)"});
        const std::optional<PortHolder> named = lastPortHolder();
        ASSERT_TRUE(named.has_value());
        EXPECT_EQ(named->pid, holder.pid());
        EXPECT_EQ(named->program, "vx-holder");
        fs::remove(file_);
        UucpLock free;
        EXPECT_EQ(acquire(free), ERROR_SUCCESS);
        EXPECT_FALSE(lastPortHolder().has_value());
    }
}

TEST_F(UucpLockTest, NoFolderThatTakesALockMeansNoLockFile) {
    UucpLock lock;
    EXPECT_EQ(lock.acquire({dir_ + "/missing"}, {"/dev/ttyVX0"}), ERROR_SUCCESS);
    EXPECT_TRUE(lock.paths().empty());
}

// The attack: an ordinary user plants a FIFO in the shared lock folder; root's port open must
// neither hang on it nor go on without a lock.
TEST_F(UucpLockTest, FifoPlantedByAnotherUserDoesNotHangRoot) {
    if (!testing_support::runningAsRoot()) GTEST_SKIP() << "needs root";
    ASSERT_EQ(::chmod(dir_.c_str(), 01777), 0);
    ASSERT_EQ(testing_support::runAsNobody("mkfifo " + file_), 0);
    ASSERT_EQ(testing_support::runAsNobody("ln -s /etc/passwd " + dir_ + "/LCK..ttyVX1"), 0);
    EXPECT_EQ(inChild([&] {
                  UucpLock lock;
                  return acquire(lock) == ERROR_ACCESS_DENIED ? 0 : 1;
              }),
              0);
    EXPECT_EQ(inChild([&] {
                  UucpLock lock;
                  return lock.acquire({dir_}, {"/dev/ttyVX1"}) == ERROR_ACCESS_DENIED &&
                                 lock.paths().empty()
                             ? 0
                             : 1;
              }),
              0);
    EXPECT_TRUE(fs::is_fifo(file_));
    EXPECT_TRUE(fs::is_symlink(dir_ + "/LCK..ttyVX1"));
}

// Who may remove a file of ours: root, or we and root.
std::string ourRemovers() {
    if (::geteuid() == 0) return "root";
    const passwd* pw = ::getpwuid(::geteuid());
    return std::string(pw != nullptr ? pw->pw_name : "?") + " or root";
}

// A lock that no live program holds still refuses the port, but the person is told what stands
// there and who may remove it.
TEST_F(UucpLockTest, ALockNobodyAliveHoldsIsNamedWithWhoMayRemoveIt) {
    const std::string tail = "; the port stays refused until " + ourRemovers() + " removes it";
    const struct {
        const char* what;
        std::function<void()> plant;
        std::string note;
    } cases[] = {
        {"empty", [&] { std::ofstream(file_) << ""; }, file_ + " is empty" + tail},
        {"zero", [&] { std::ofstream(file_) << "         0\n"; },
         file_ + " names no process it belongs to" + tail},
        {"negative", [&] { std::ofstream(file_) << "-5\n"; },
         file_ + " names no process it belongs to" + tail},
        {"a directory", [&] { fs::create_directory(file_); },
         file_ + " is a directory, not a lock file" + tail},
        {"a link", [&] { fs::create_symlink(dir_ + "/gone", file_); },
         file_ + " is a symbolic link, not a lock file" + tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        std::ostringstream said;
        {
            HeldNotes notes([&said](const std::string& note) { said << note << "\n"; });
            UucpLock lock;
            EXPECT_EQ(acquire(lock), ERROR_ACCESS_DENIED);
        }
        EXPECT_EQ(said.str(), c.note.empty() ? "" : c.note + "\n");
        EXPECT_TRUE(fs::exists(fs::symlink_status(file_)));
        fs::remove(file_);
    }
}

// As nobody: whether acquire took the lock, and the notes it left.
testing_support::NobodysRun acquireAsNobody(const std::function<Error(UucpLock&)>& acquire) {
    return testing_support::runAsNobody([&] {
        std::ostringstream said;
        bool held = false;
        {
            HeldNotes notes([&said](const std::string& note) { said << note << "\n"; });
            UucpLock lock;
            held = acquire(lock) == ERROR_SUCCESS;
        }
        return testing_support::NobodysRun{held ? 0 : 1, said.str()};
    });
}

// In sticky /run/lock an ordinary user may not swap root's stale lock: the port stays refused,
// and the user is told that the owner has ended and that root may remove the lock.
TEST_F(UucpLockTest, RootsStaleLockInAStickyFolderIsExplainedToOthers) {
    if (!testing_support::runningAsRoot()) GTEST_SKIP() << "needs root";
    ASSERT_EQ(::chmod(dir_.c_str(), 01777), 0);
    const pid_t dead = deadPid();
    const std::string rootsLock = "     " + std::to_string(dead) + "\n";
    std::ofstream(file_) << rootsLock;
    const auto [status, notes] = acquireAsNobody([&](UucpLock& lock) { return acquire(lock); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(notes, file_ + " is left by process " + std::to_string(dead) +
                         ", which has ended; the port stays refused until root removes it\n");
    EXPECT_EQ(vxtest::fileText(file_), rootsLock);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// The same lock under a link's base name, which decides nothing: the port opens, root's lock
// stays, and nobody is told the port stays refused.
TEST_F(UucpLockTest, RootsStaleLockUnderALinksBaseNameRefusesNothing) {
    if (!testing_support::runningAsRoot()) GTEST_SKIP() << "needs root";
    ASSERT_EQ(::chmod(dir_.c_str(), 01777), 0);
    const std::string linkLock = dir_ + "/LCK..modem";
    const std::string rootsLock = "     " + std::to_string(deadPid()) + "\n";
    std::ofstream(linkLock) << rootsLock;
    const auto [status, notes] = acquireAsNobody([&](UucpLock& lock) {
        return lock.acquire({dir_}, {"/dev/ttyVX0", "/home/a/modem"});
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(notes, "");
    EXPECT_EQ(vxtest::fileText(linkLock), rootsLock);
}

// A live owner of another user's (kill gives EPERM) is alive, not dead: its lock stays.
TEST_F(UucpLockTest, AnotherUsersLiveOwnerKeepsItsLock) {
    if (!testing_support::runningAsRoot()) GTEST_SKIP() << "needs root";
    ASSERT_EQ(::chmod(dir_.c_str(), 01777), 0);
    const std::string rootsLock = std::to_string(::getpid()) + "\n";
    std::ofstream(file_) << rootsLock;
    const auto [status, notes] = acquireAsNobody([&](UucpLock& lock) { return acquire(lock); });
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(notes.starts_with(file_ + " is held by process " + std::to_string(::getpid())))
        << notes;
    EXPECT_EQ(vxtest::fileText(file_), rootsLock);
}

}  // namespace
}  // namespace plat
