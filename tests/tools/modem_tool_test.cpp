#include "tools/veltrix-modem/modem_tool.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <sstream>

#include "tests/platform/sys/temp_dir.h"

namespace veltrix {
namespace {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

class ModemToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("VELTRIX_REGISTRY");
        if (old != nullptr) saved_ = old;
        setenv("VELTRIX_REGISTRY", hive_.c_str(), 1);
    }
    void TearDown() override
    {
        if (saved_.empty()) unsetenv("VELTRIX_REGISTRY");
        else setenv("VELTRIX_REGISTRY", saved_.c_str(), 1);
    }
    static ToolRun run(const std::vector<std::string>& args)
    {
        std::ostringstream out;
        std::ostringstream err;
        const int status = runModemTool(args, out, err);
        return ToolRun{status, out.str(), err.str()};
    }
    std::string hiveText() const
    {
        std::stringstream s;
        s << std::ifstream(hive_).rdbuf();
        return s.str();
    }
    void writeHive(const std::string& text) const { std::ofstream(hive_) << text; }

    plat::testing_support::TempDir temp_;
    // In a folder that does not exist yet: add creates it.
    const std::string hive_ = temp_ / "etc/veltrix/system.reg";
    std::string saved_;
};

constexpr const char* kOtherContent =
    "REGEDIT4\n"
    "; installed by hand\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n"
    "\"Keep\"=\"me\"\n"
    "\"Bin\"=hex:01,02\n"
    "[HKEY_CURRENT_USER\\Console]\n"
    "\"Size\"=dword:00000010\n";

TEST_F(ModemToolTest, AddListRemoveRoundTripKeepsOtherContent)
{
    ASSERT_EQ(::mkdir((temp_ / "etc").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((temp_ / "etc/veltrix").c_str(), 0755), 0);
    writeHive(kOtherContent);

    ToolRun r = run({"add", "--model", "Veltrix Server Modem", "--port", "/dev/ttyUSB0"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out, "0000\tVeltrix Server Modem\tCOM1\t/dev/ttyUSB0\n");
    r = run({"add", "--model=Spare", "--port=COM7"});
    ASSERT_EQ(r.status, kExitOk) << r.err;

    r = run({"list"});
    ASSERT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.out, "0000\tVeltrix Server Modem\tCOM1\t/dev/ttyUSB0\n0001\tSpare\tCOM7\n");

    ASSERT_EQ(run({"remove", "0000"}).status, kExitOk);
    ASSERT_EQ(run({"remove", "0001"}).status, kExitOk);
    EXPECT_EQ(run({"list"}).out, "No modems installed.\n");

    const std::string text = hiveText();
    for (const char* kept : {"REGEDIT4\n", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n\"Keep\"=\"me\"\n\"Bin\"=hex:01,02\n",
                             "[HKEY_CURRENT_USER\\Console]\n\"Size\"=dword:00000010\n"}) {
        EXPECT_NE(text.find(kept), std::string::npos) << kept << "\nin\n" << text;
    }
    EXPECT_EQ(text.find("ttyUSB0"), std::string::npos);
}

TEST_F(ModemToolTest, AddCreatesTheFolderAndReplacesTheFileAtomically)
{
    ASSERT_EQ(run({"add", "--model", "A", "--port", "COM1"}).status, kExitOk);
    struct stat first {};
    ASSERT_EQ(::stat(hive_.c_str(), &first), 0);
    EXPECT_EQ(first.st_mode & 0777, 0644u);
    ASSERT_EQ(run({"add", "--model", "B", "--port", "COM2"}).status, kExitOk);
    struct stat second {};
    ASSERT_EQ(::stat(hive_.c_str(), &second), 0);
    EXPECT_NE(first.st_ino, second.st_ino);  // a new file renamed over the old one
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(temp_ / "etc/veltrix")) ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST_F(ModemToolTest, MalformedHiveIsRefusedAndLeftAlone)
{
    ASSERT_EQ(run({"add", "--model", "A", "--port", "COM1"}).status, kExitOk);
    const std::string broken = hiveText() + "this line is not registry data\n";
    writeHive(broken);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"add", "--model", "B", "--port", "COM2"}, {"remove", "0000"}, {"list"}}) {
        SCOPED_TRACE(args[0]);
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, kExitFailed);
        EXPECT_NE(r.err.find(hive_ + ":"), std::string::npos) << r.err;
        EXPECT_EQ(hiveText(), broken);
    }
}

TEST_F(ModemToolTest, UsageAndFailures)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* errorText;
    } cases[] = {
        {{}, kExitUsage, "no command"},
        {{"frobnicate"}, kExitUsage, "unknown command"},
        {{"add", "--model", "A"}, kExitUsage, "needs --model and --port"},
        {{"add", "--model", "A", "--port"}, kExitUsage, "--port needs a value"},
        {{"add", "--model", "A", "--port", "COM1", "extra"}, kExitUsage, "unexpected argument"},
        {{"add", "--model", "", "--port", "COM1"}, kExitUsage, "model"},
        {{"remove"}, kExitUsage, "exactly one KEY"},
        {{"list", "x"}, kExitUsage, "no arguments"},
        {{"remove", "0000"}, kExitFailed, "no modem \"0000\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorText);
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.errorText), std::string::npos) << r.err;
    }
    const ToolRun help = run({"--help"});
    EXPECT_EQ(help.status, kExitOk);
    EXPECT_EQ(help.out.rfind("usage: veltrix-modem list\n", 0), 0u);
}

TEST_F(ModemToolTest, UnreadableHiveIsAnError)
{
    ASSERT_EQ(::mkdir((temp_ / "etc").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(hive_.substr(0, hive_.rfind('/')).c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(hive_.c_str(), 0755), 0);  // a folder where the file should be
    const ToolRun r = run({"list"});
    EXPECT_EQ(r.status, kExitFailed);
    EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;
}

TEST_F(ModemToolTest, ProgramExitCodes)
{
    const std::string program = VELTRIX_MODEM_PROGRAM;
    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {"--help", kExitOk},
        {"add --model 'Veltrix Server Modem' --port /dev/ttyS3", kExitOk},
        {"list", kExitOk},
        {"remove 0007", kExitFailed},
        {"bogus", kExitUsage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string command = program + " " + c.args + " >/dev/null 2>&1";
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), c.status);
    }
    EXPECT_NE(hiveText().find("\"/dev/ttyS3\"=\"COM1\""), std::string::npos);
}

}  // namespace
}  // namespace veltrix
