#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/sys/windows_directory.h"
#include "tests/platform/sys/as_nobody.h"
#include "tests/support/temp_dir.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class Environment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"VELTRIX_WINDIR", "XDG_STATE_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            // The value is copied before the variables are changed; an empty optional marks one
            // that was not set, which TearDown unsets again.
            saved_.emplace_back(name, v != nullptr ? std::optional<std::string>(v) : std::nullopt);
        }
        unsetenv("VELTRIX_WINDIR");
        unsetenv("XDG_STATE_HOME");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    // Must stay before dir_, which refers to the path it holds.
    vxtest::TempDir temp_;
    const std::string& dir_ = temp_.path();
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(Environment, WindowsDirectoryBufferContract) {
    const std::string windir = dir_ + "/win";
    // Given with a slash at the end, which the result must not contain: the length below is
    // counted without it.
    setenv("VELTRIX_WINDIR", (windir + "/").c_str(), 1);
    const auto length = static_cast<std::uint32_t>(windir.size());
    char buf[260];
    // A buffer that is too small gets the size needed, with the terminating zero; one that fits
    // gets the length without it. For a path of 20 characters, sizes 0 and 20 return 21, and size
    // 21 returns 20.
    struct Case {
        std::uint32_t size;
        std::uint32_t result;
        bool filled;
    } cases[] = {
        {0, length + 1, false},
        {length, length + 1, false},
        {length + 1, length, true},
        {sizeof buf, length, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The fill shows whether a refused call wrote to the buffer anyway.
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(getWindowsDirectory(buf, c.size), c.result);
        if (c.filled) {
            EXPECT_STREQ(buf, windir.c_str());
        } else {
            EXPECT_EQ(buf[0], '#');
        }
    }
    // With size 0 the buffer may be null, so a caller can ask for the size first.
    EXPECT_EQ(getWindowsDirectory(nullptr, 0), length + 1);
    EXPECT_TRUE(fs::is_directory(windir));
}

TEST_F(Environment, DefaultDirectoryIsPrivateStateFolder) {
    setenv("XDG_STATE_HOME", (dir_ + "/state").c_str(), 1);
    EXPECT_EQ(windowsDirectory(), dir_ + "/state/veltrix");
    EXPECT_EQ(fs::status(dir_ + "/state/veltrix").permissions(), fs::perms::owner_all);

    // With XDG_STATE_HOME gone the choice falls to .local/state under HOME. That home does not
    // exist yet, so the whole chain of folders has to be made.
    unsetenv("XDG_STATE_HOME");
    setenv("HOME", (dir_ + "/home").c_str(), 1);
    EXPECT_EQ(windowsDirectory(), dir_ + "/home/.local/state/veltrix");
    EXPECT_TRUE(fs::is_directory(dir_ + "/home/.local/state/veltrix"));
}

// su without "-": the state folder's bases still name another user's home. Root can write there,
// so the test gives the homes to root and takes the part of the user who switched: nobody.
TEST_F(Environment, NoFolderIsMadeInAnotherUsersHome) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to take another user's part";
    const std::string home = dir_ + "/home";
    const std::string state = dir_ + "/state";
    for (const std::string& d : {home, state}) fs::create_directory(d);
    // With everything open to all, the mode bits would let nobody create a folder here. So a
    // refusal must come from the folders belonging to someone else.
    for (const std::string& d : {dir_, home, state}) fs::permissions(d, fs::perms::all);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_STATE_HOME", state.c_str(), 1);

    // Giving up root cannot be undone, so it happens in a child. Its exit status carries the
    // outcome: 0 when no directory was given, 1 when one was, 2 when it could not become nobody.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The user id goes last: after setuid the process would lack the right to change its
        // groups.
        const bool dropped =
            ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
        // nobody's own home from the password database (/nonexistent) cannot be made either.
        _exit(!dropped ? 2 : windowsDirectory().empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(fs::exists(state + "/veltrix"));
    EXPECT_FALSE(fs::exists(home + "/.local"));
}

// su without "-": root keeps a user's XDG_STATE_HOME, and the user has planted links in it that
// lead to root's own folders. No component the user controls is followed; root's own links are.
TEST_F(Environment, RootFollowsNoLinkOfAnotherUser) {
    if (!testing_support::runningAsRoot()) GTEST_SKIP() << "needs root";
    const std::string users = dir_ + "/user";
    const std::string rootsHome = dir_ + "/root";
    const std::string rootsFolder = dir_ + "/secret";
    for (const std::string& d : {users, rootsHome, rootsFolder}) fs::create_directory(d);
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    // From here on the folder is nobody's, so what lies in it is under another user's control
    // although root made it.
    ASSERT_EQ(::chown(users.c_str(), testing_support::kNobody, testing_support::kNobody), 0);
    std::ofstream(rootsFolder + "/LINKDIAG.TXT") << "root's";
    // Two traps: a/state/veltrix leads straight to root's folder, and b/link leads to dir_, from
    // where secret can be reached. The && makes the status 0 only if all steps worked.
    const std::string plant = "mkdir -p " + users + "/a/state " + users + "/b && ln -s " +
                              rootsFolder + " " + users + "/a/state/veltrix && ln -s " + dir_ +
                              " " + users + "/b/link";
    ASSERT_EQ(testing_support::runAsNobody(plant), 0);
    fs::create_directory(dir_ + "/mine");
    fs::create_symlink(dir_ + "/mine", rootsHome + "/state");
    // The three paths through the user's links must be given up for the default under root's HOME,
    // while root's own link is followed and the answer names its target. In the last row the two
    // ".." lead from new, which does not exist, back to dir_ and from there into user.
    const struct {
        const char* what;
        std::string state;
        std::string chosen;
    } cases[] = {
        {"the folder is the user's link", users + "/a/state", rootsHome + "/.local/state/veltrix"},
        {"a link on the way", users + "/b/link/secret", rootsHome + "/.local/state/veltrix"},
        {"a link of root's own", rootsHome + "/state", dir_ + "/mine/veltrix"},
        // Through a folder still to be made back up to the user's planted link.
        {"back up from a new folder", rootsHome + "/new/../../user/a/state",
         rootsHome + "/.local/state/veltrix"},
    };
    setenv("HOME", rootsHome.c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setenv("XDG_STATE_HOME", c.state.c_str(), 1);
        EXPECT_EQ(windowsDirectory(), c.chosen);
    }
    EXPECT_EQ(vxtest::fileText(rootsFolder + "/LINKDIAG.TXT"), "root's");
    // Following b/link/secret would have made this folder.
    EXPECT_FALSE(fs::exists(rootsFolder + "/veltrix"));
}

// su without "-": root keeps a user's VELTRIX_WINDIR. It is taken under the rules of the other
// bases, and refused it gives no folder: nothing is made or written for root where the user
// steers it, nor in a folder that anybody may write (/tmp).
TEST_F(Environment, VeltrixWindirIsTakenOnlyWhereNobodyElseSteersIt) {
    if (!testing_support::runningAsRoot()) GTEST_SKIP() << "needs root";
    const std::string users = dir_ + "/user";
    const std::string shared = dir_ + "/shared";
    const std::string secret = dir_ + "/secret";
    for (const std::string& d : {users, shared, secret}) fs::create_directory(d);
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chown(users.c_str(), testing_support::kNobody, testing_support::kNobody), 0);
    ASSERT_EQ(testing_support::runAsNobody("mkdir " + users + "/win && ln -s " + secret + " " +
                                           users + "/link"),
              0);
    const struct {
        const char* what;
        std::string windir;
        std::string chosen;
    } cases[] = {
        {"the user's folder", users + "/win", ""},
        {"the user's link to root's folder", users + "/link", ""},
        {"a folder to be made in the user's", users + "/win/new", ""},
        {"a folder to be made in a shared one", shared + "/new", ""},
        {"a folder to be made in /tmp", "/tmp/vx-windir-missing-" + std::to_string(::getpid()), ""},
        {"root's own folder", secret, secret},
        {"a folder to be made in root's own", secret + "/a/b", secret + "/a/b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setenv("VELTRIX_WINDIR", c.windir.c_str(), 1);
        EXPECT_EQ(windowsDirectory(), c.chosen);
    }
    EXPECT_FALSE(fs::exists(users + "/win/new"));
    EXPECT_FALSE(fs::exists(shared + "/new"));
    EXPECT_FALSE(fs::exists("/tmp/vx-windir-missing-" + std::to_string(::getpid())));
    // What is made is private.
    EXPECT_EQ(fs::status(secret + "/a").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(secret + "/a/b").permissions(), fs::perms::owner_all);
}

// The user's own folder is the user's to name.
TEST_F(Environment, VeltrixWindirOfTheUsersOwnIsTaken) {
    const std::string windir = dir_ + "/win/dumps";
    setenv("VELTRIX_WINDIR", windir.c_str(), 1);
    EXPECT_EQ(windowsDirectory(), windir);
    EXPECT_EQ(fs::status(dir_ + "/win").permissions(), fs::perms::owner_all);
}

TEST_F(Environment, DirectoryThatCannotBeMadeGivesZero) {
    // A plain file stands where a parent folder is needed, so creation fails even for root, whom a
    // mere lack of permission would not stop.
    std::ofstream(dir_ + "/plain") << "x";
    setenv("VELTRIX_WINDIR", (dir_ + "/plain/win").c_str(), 1);
    char buf[260] = "untouched";
    // 0 means failure, which a caller can tell from a size that is too small, since that returns
    // the size needed.
    EXPECT_EQ(getWindowsDirectory(buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, "untouched");
}

}  // namespace
}  // namespace plat
