#include "platform/sys/shell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/temp_dir.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

class ShellTest : public ::testing::Test {
protected:
    std::string file(const std::string& name, const std::string& text, fs::perms perms) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path) << text;
        fs::permissions(path, perms);
        return path;
    }
    vxtest::TempDir temp_;
    const std::string& dir_ = temp_.path();
};

TEST_F(ShellTest, ResultCodes) {
    const std::string plain = file("plain", "data", fs::perms::owner_read | fs::perms::owner_write);
    // Executable but not a program: without a shell in between it cannot run.
    const std::string script = file("noshebang", "true\n", fs::perms::owner_all);
    struct Case {
        std::string program;
        int expected;
    } cases[] = {
        {"vx-no-such-program-anywhere", SE_ERR_FNF},
        {dir_ + "/missing", SE_ERR_FNF},
        {dir_ + "/no/such/dir/prog", SE_ERR_PNF},
        {plain, SE_ERR_ACCESSDENIED},
        {dir_, SE_ERR_ACCESSDENIED},
        {script, SE_ERR_BAD_FORMAT},
        {"", SE_ERR_FNF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(shellExecute(c.program, {}), c.expected);
    }
    EXPECT_GT(shellExecute("true", {}), 32);
}

// The date and time program outlives us: it must not hold our terminal or any other file.
TEST_F(ShellTest, ProgramGetsNoDescriptorOfOurs) {
    const std::string marker =
        file("held-open", "x", fs::perms::owner_read | fs::perms::owner_write);
    const int inherited = ::open(marker.c_str(), O_RDONLY);  // no close-on-exec, as a library might
    ASSERT_GE(inherited, 0);
    const std::string out = dir_ + "/fds";
    ASSERT_GT(shellExecute("/bin/sh",
                           {"-c", "ls -l /proc/$$/fd/ > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"", out}),
              32);
    ::close(inherited);

    std::string listing;
    for (int i = 0; i < 500 && listing.empty(); ++i) {  // bounded: at most 5 s
        listing = vxtest::fileText(out);
        if (listing.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(listing.empty()) << "the program did not run";
    EXPECT_EQ(listing.find("held-open"), std::string::npos) << listing;
    EXPECT_NE(listing.find("/dev/null"), std::string::npos) << listing;
}

TEST_F(ShellTest, ProgramRunsDetachedWithArgumentsAndNoZombie) {
    const std::string out = dir_ + "/report";
    // The program reports its session, its stdout and its arguments, then the test reads them.
    const std::string report =
        "echo \"$(ps -o sid= -p $$ | tr -d ' ') $$ $(readlink /proc/$$/fd/1) $1|$2\" > \"$0.tmp\" "
        "&& mv \"$0.tmp\" \"$0\"";
    ASSERT_GT(shellExecute("/bin/sh", {"-c", report, out, "a b", "$HOME;x"}), 32);

    std::string line;
    for (int i = 0; i < 500 && line.empty(); ++i) {  // bounded: at most 5 s
        std::ifstream in(out);
        std::getline(in, line);
        if (line.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(line.empty()) << "the program did not run";
    std::istringstream fields(line);
    std::string sid, pid, stdoutPath, rest;
    fields >> sid >> pid >> stdoutPath;
    std::getline(fields, rest);
    EXPECT_NE(sid, std::to_string(::getsid(0)));  // a session of its own, away from our terminal
    EXPECT_NE(pid, std::to_string(::getpid()));
    EXPECT_EQ(stdoutPath, "/dev/null");
    EXPECT_EQ(rest, " a b|$HOME;x");
    // Nothing is left for us to reap.
    EXPECT_LE(::waitpid(-1, nullptr, WNOHANG), 0);
}

}  // namespace
}  // namespace plat
