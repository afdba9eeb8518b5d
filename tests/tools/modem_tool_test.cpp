/*
 * Exercises the modem command end to end and checks its exit status, its two output streams and
 * the hive file it leaves on disk. Most tests go through the fixture's run(), which forks, calls
 * runModemTool in the child and collects what it wrote; two tests start the built program through
 * a shell instead. Both ways find the hive through VELTRIX_REGISTRY, which SetUp points into a
 * temporary folder before a run starts. The child's memory is gone when it ends, so the files in
 * that folder are what one run hands to the next.
 */
#include "tools/veltrix-modem/modem_tool.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/sys/hive_file.h"
#include "platform/sys/version.h"
#include "platform/sys/virtual_clock.h"
#include "tests/platform/sys/as_nobody.h"
#include "tests/support/temp_dir.h"

namespace veltrix {
namespace {

// The result of one run. status is the exit code, or -1 when the child was not started or did not
// exit normally; no exit code equals -1, so a comparison with an expected status then fails too.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Far more than any run here takes, under the sanitizers too; below the case's time-out.
constexpr unsigned kRunBoundS = 10;

// The flush is needed because the child leaves by _Exit, which does not write out stdio buffers:
// short output would be lost without it. It also turns a failed late write into false.
bool writeAll(std::FILE* file, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
}

// The program's command line, ended by timeout(1) after kRunBoundS with kTimedOut.
constexpr int kTimedOut = 124;
// Gives the start of a shell command; callers append a space and the arguments. A program that
// ends within the bound passes its own exit status through timeout, so the expected codes can be
// compared directly.
std::string boundedProgram() {
    return "timeout " + std::to_string(kRunBoundS) + " " + VELTRIX_MODEM_PROGRAM;
}

// What the child wrote to file; closes it.
std::string textOf(std::FILE* file) {
    std::string text;
    // The child inherited this open file through fork and shares its offset, which now stands
    // behind the last byte it wrote. Without the rewind the loop would read nothing.
    std::rewind(file);
    char buf[4096];
    // Appends by count, not as a C string, so a zero byte in the output would be kept. The last,
    // shorter block is taken too, and a count of 0 ends the loop.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, file)) > 0;) text.append(buf, n);
    std::fclose(file);
    return text;
}

// Gives each test a hive path of its own and puts the caller's VELTRIX_REGISTRY back afterwards.
// No hive exists at the start: a test either lets add create it or makes the folder and writes the
// file itself.
class ModemToolTest : public ::testing::Test {
protected:
    // overran_ is static and outlives the fixture object, so it is cleared here; otherwise one run
    // that hung would keep the runs of later tests in this process from starting.
    void SetUp() override {
        overran_ = false;
        const char* old = std::getenv("VELTRIX_REGISTRY");
        // getenv's pointer may go stale once setenv changes the variable, so the text is copied
        // first. saved_ stays empty when the variable was not set, and TearDown then unsets it.
        if (old != nullptr) saved_ = old;
        setenv("VELTRIX_REGISTRY", hive_.c_str(), 1);
    }
    void TearDown() override {
        if (saved_.empty())
            unsetenv("VELTRIX_REGISTRY");
        else
            setenv("VELTRIX_REGISTRY", saved_.c_str(), 1);
    }
    // The command in a child process, ended after kRunBoundS: a run that does not end (a wait
    // that lost its own bound) fails there, not at the test's time-out; the test's runs after it
    // are not started.
    static ToolRun run(const std::vector<std::string>& args) {
        // After an overrun each further run would cost the full bound again, so it returns at
        // once. The failure was already recorded by the run that hung.
        if (overran_) return {-1, "", ""};
        // Files rather than pipes: the parent waits first and reads afterwards, and a child that
        // fills a pipe nobody reads would block for good. They are opened before the fork so that
        // both processes hold them.
        std::FILE* outFile = std::tmpfile();
        std::FILE* errFile = std::tmpfile();
        if (outFile == nullptr || errFile == nullptr) {
            ADD_FAILURE() << "no temporary file for the run's output";
            return {-1, "", ""};
        }
        // A process of its own lets the alarm, or a crash in the command, end the child alone,
        // while the test goes on and reports it.
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(kRunBoundS);
            // The command writes to memory and the files are filled after it returns, so a run
            // killed midway gives two empty texts rather than partial ones.
            std::ostringstream out;
            std::ostringstream err;
            const int status = runModemTool(args, out, err);
            const bool written = writeAll(outFile, out.str()) && writeAll(errFile, err.str());
            // _Exit skips exit handlers and the stdio buffers copied from the parent, which would
            // otherwise repeat the test program's pending output. 255 is kept to say that the
            // output could not be stored.
            std::_Exit(written ? status : 255);
        }
        int raw = 0;
        // A failed fork gives -1, and waitpid(-1) would wait for any child at all, so the sign is
        // checked first.
        const bool ended = child > 0 && ::waitpid(child, &raw, 0) == child;
        // Both files are read and closed here, before the outcome is sorted out, so each branch
        // below can return r as it is.
        ToolRun r{-1, textOf(outFile), textOf(errFile)};
        const std::string command = "veltrix-modem " + (args.empty() ? "" : args.front());
        // The order matters: a normal exit other than 255 gives the status, then SIGALRM is told
        // apart as the run's own bound, then any other signal counts as a crash. What remains is a
        // failed fork or wait, or output that was not stored.
        if (ended && WIFEXITED(raw) && WEXITSTATUS(raw) != 255) {
            r.status = WEXITSTATUS(raw);
        } else if (ended && WIFSIGNALED(raw) && WTERMSIG(raw) == SIGALRM) {
            ADD_FAILURE() << command << " still ran after " << kRunBoundS << " s";
            overran_ = true;
        } else if (ended && WIFSIGNALED(raw)) {
            ADD_FAILURE() << command << " ended by signal " << WTERMSIG(raw);
        } else {
            ADD_FAILURE() << command << " ended without its status";
        }
        return r;
    }
    std::string hiveText() const { return vxtest::fileText(hive_); }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next run. It replaces the whole content, and the folder must exist already, as ofstream
    // creates none.
    void writeHive(const std::string& text) const { std::ofstream(hive_) << text; }

    // Must stay declared before hive_: members are initialised in the order of their declaration,
    // and hive_ is built from this folder's path.
    vxtest::TempDir temp_;
    // In a folder that does not exist yet: add creates it.
    const std::string hive_ = temp_ / "etc/veltrix/system.reg";
    std::string saved_;
    // Static because run() is static and has no fixture object to keep it in.
    static inline bool overran_ = false;
};

// Content that has nothing to do with modems: a string, a binary and a dword value, under two
// different root keys. The round trip looks for each of the two sections as a whole, so a changed
// value or spelling shows.
constexpr const char* kOtherContent =
    "REGEDIT4\n"
    "; installed by hand\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n"
    "\"Keep\"=\"me\"\n"
    "\"Bin\"=hex:01,02\n"
    "[HKEY_CURRENT_USER\\Console]\n"
    "\"Size\"=dword:00000010\n";

TEST_F(ModemToolTest, AddListRemoveRoundTripKeepsOtherContent) {
    ASSERT_EQ(::mkdir((temp_ / "etc").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((temp_ / "etc/veltrix").c_str(), 0755), 0);
    writeHive(kOtherContent);

    ToolRun r = run({"add", "--model", "Veltrix Server Modem", "--port", "/dev/ttyUSB0"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    // A device path gets the first free COM name, here COM1, and its line has four columns: key,
    // model, COM name and device. COM7, added by name below, has no mapped device, so its line
    // ends after the third column.
    EXPECT_EQ(r.out, "0000\tVeltrix Server Modem\tCOM1\t/dev/ttyUSB0\n");
    r = run({"add", "--model=Spare", "--port=COM7"});
    ASSERT_EQ(r.status, kExitOk) << r.err;

    r = run({"list"});
    ASSERT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.out, "0000\tVeltrix Server Modem\tCOM1\t/dev/ttyUSB0\n0001\tSpare\tCOM7\n");

    // The second removal still uses 0001: taking out 0000 does not renumber the modems that stay.
    ASSERT_EQ(run({"remove", "0000"}).status, kExitOk);
    ASSERT_EQ(run({"remove", "0001"}).status, kExitOk);
    // Standard output stays for the modems' lines: a script reading it gets none.
    r = run({"list"});
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "No modems installed.\n");

    const std::string text = hiveText();
    for (const char* kept :
         {"REGEDIT4\n",
          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n\"Keep\"=\"me\"\n\"Bin\"=hex:01,02\n",
          "[HKEY_CURRENT_USER\\Console]\n\"Size\"=dword:00000010\n"}) {
        EXPECT_NE(text.find(kept), std::string::npos) << kept << "\nin\n" << text;
    }
    // Removing the last modem that used the device must also take away the SERIALCOMM value that
    // mapped it to COM1.
    EXPECT_EQ(text.find("ttyUSB0"), std::string::npos);
}

TEST_F(ModemToolTest, AddCreatesTheFolderAndReplacesTheFileAtomically) {
    ASSERT_EQ(run({"add", "--model", "A", "--port", "COM1"}).status, kExitOk);
    struct stat first {};
    ASSERT_EQ(::stat(hive_.c_str(), &first), 0);
    EXPECT_EQ(first.st_mode & 0777, 0644u);
    ASSERT_EQ(run({"add", "--model", "B", "--port", "COM2"}).status, kExitOk);
    struct stat second {};
    ASSERT_EQ(::stat(hive_.c_str(), &second), 0);
    // The new file exists beside the old one until the rename, so the two cannot share an inode
    // number. Equal numbers would mean the hive was written in place, where a reader could meet
    // half a file.
    EXPECT_NE(first.st_ino, second.st_ino);  // a new file renamed over the old one
    // The hive and its lock, no temporary file.
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(temp_ / "etc/veltrix"))
        names.insert(e.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"system.reg", "system.reg.lock"}));
}

TEST_F(ModemToolTest, MalformedHiveIsRefusedAndLeftAlone) {
    ASSERT_EQ(run({"add", "--model", "A", "--port", "COM1"}).status, kExitOk);
    // The bad text comes after a valid modem, so a reader that kept what it had understood so far
    // would find 0000 and carry on. All three commands must fail instead, list included.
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

// Separates a wrong call from a correct one that cannot be carried out. None of these cases
// installs a modem, so the last one, well formed, finds no 0000 and gets kExitFailed instead of
// kExitUsage.
TEST_F(ModemToolTest, UsageAndFailures) {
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
    // rfind with position 0 can match at the start only, so this tests that the help begins with
    // the usage line.
    EXPECT_EQ(help.out.rfind("Usage: veltrix-modem list\n", 0), 0u);
}

TEST_F(ModemToolTest, UnreadableHiveIsAnError) {
    ASSERT_EQ(::mkdir((temp_ / "etc").c_str(), 0755), 0);
    // Cuts hive_ at its last slash, which gives the etc/veltrix folder. mkdir makes one level at a
    // time, hence the separate calls.
    ASSERT_EQ(::mkdir(hive_.substr(0, hive_.rfind('/')).c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(hive_.c_str(), 0755), 0);  // a folder where the file should be
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"list"}, {"add", "--model", "A", "--port", "COM1"}}) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, kExitFailed);
        // add has to read the hive before it can change it, so it stops with the same message as
        // list.
        EXPECT_EQ(r.err, "veltrix-modem: cannot read " + hive_ + ": is a directory\n");
    }
}

// The cases share one hive and depend on their order: the first add installs the model on ttyS3,
// so the second, with the same model and no --force, is refused as a usage error.
TEST_F(ModemToolTest, ProgramExitCodes) {
    const std::string program = boundedProgram();
    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {"--help", kExitOk},
        {"--version", kExitOk},
        {"add --model 'Veltrix Server Modem' --port /dev/ttyS3", kExitOk},
        {"add --model 'Veltrix Server Modem' --port /dev/ttyS4", kExitUsage},
        {"add --bogus", kExitUsage},
        {"list", kExitOk},
        {"remove 0007", kExitFailed},
        {"bogus", kExitUsage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The shell splits this text, so a model with spaces carries its own single quotes in
        // args. Only the exit status is of interest here; both output streams are dropped.
        const std::string command = program + " " + c.args + " >/dev/null 2>&1";
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        ASSERT_NE(WEXITSTATUS(raw), kTimedOut) << "still running after " << kRunBoundS << " s";
        EXPECT_EQ(WEXITSTATUS(raw), c.status);
    }
    // ttyS3 took the first free name, COM1, and the refused second add did not change that.
    EXPECT_NE(hiveText().find("\"/dev/ttyS3\"=\"COM1\""), std::string::npos);
}

TEST_F(ModemToolTest, VersionHelpAndBothFormsOfOptions) {
    EXPECT_EQ(run({"--version"}).out,
              std::string("veltrix-modem ") + plat::productVersion() + "\n");
    EXPECT_EQ(run({"-V"}).out, run({"--version"}).out);
    const ToolRun help = run({"--help"});
    for (const char* part : {"list", "detect", "add", "remove", "--model", "--port", "--force",
                             "--version", "VELTRIX_REGISTRY", "system.reg.lock", "Exit status"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    // Help wins over the missing --model and --port, which would otherwise make this a usage
    // error.
    EXPECT_EQ(run({"add", "--help"}).out, help.out);

    const std::vector<std::string> forms[] = {
        {"add", "--model", "A", "--port", "COM1"},
        {"add", "--model=B", "--port=COM2"},
        {"add", "-m", "C", "-p", "COM3"},
        {"add", "--port", "COM4", "--mod=D"},  // any order, an unambiguous abbreviation
    };
    for (const auto& args : forms) {
        SCOPED_TRACE(args[1]);
        EXPECT_EQ(run(args).status, kExitOk);
    }
    // Each form took the next free number, so the keys follow the order of the runs: the
    // abbreviated --mod=D came fourth and is 0003.
    EXPECT_EQ(run({"list"}).out, "0000\tA\tCOM1\n0001\tB\tCOM2\n0002\tC\tCOM3\n0003\tD\tCOM4\n");
}

// A wrong argument: one line on stderr that says what and points to --help, status 2.
TEST_F(ModemToolTest, WrongArgumentsGetOneLineAndTryHelp) {
    const std::vector<std::string> cases[] = {
        {},
        {"--bogus"},
        {"-x"},
        {"frobnicate"},
        {"add", "--model", "A", "--port"},
        {"add", "--model=A", "--port=COM1", "extra"},
        {"add", "--colour", "--model=A", "--port=COM1"},
        {"add", "--force=yes", "--model=A", "--port=COM1"},
        {"list", "x"},
        {"detect", "--all"},
        {"remove"},
        {"remove", "0000", "0001"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, kExitUsage);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("veltrix-modem: ", 0), 0u) << r.err;
        EXPECT_TRUE(r.err.ends_with("; try --help\n")) << r.err;
        // Together with the ending checked above, a single newline proves that the message is one
        // line.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // Some cases carry a valid model and port next to a wrong argument. No hive may appear even
    // then, so all arguments have to be checked before anything is written.
    EXPECT_FALSE(std::filesystem::exists(hive_));
}

// Two installers at once must not lose a modem: each holds the hive's lock from reading to
// writing it.
TEST_F(ModemToolTest, ParallelAddsKeepEveryModem) {
    constexpr int kAdds = 12;
    const std::string program = boundedProgram();
    std::string script;
    for (int i = 1; i <= kAdds; ++i) {
        // The & puts the add and its || part in the background together. A failing add appends its
        // status to the file "failed", which therefore exists only if at least one failed.
        script += program + " add --model M" + std::to_string(i) + " --port COM" +
                  std::to_string(i) + " >/dev/null || echo $? >>" + (temp_ / "failed") + " & ";
    }
    // A plain wait returns 0 once all background jobs have ended, whatever their own statuses
    // were. That is why failures are passed on through the file.
    ASSERT_EQ(std::system((script + "wait").c_str()), 0);
    // 124: one still ran at the bound.
    EXPECT_FALSE(std::filesystem::exists(temp_ / "failed")) << vxtest::fileText(temp_ / "failed");
    const ToolRun listed = run({"list"});
    std::set<std::string> keys;
    std::set<std::string> models;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
        keys.insert(line.substr(0, 4));
        // The key takes four characters and a tab, so the model starts at 5 and runs to the next
        // tab. For "0003\tM7\tCOM7" that tab is at 7, and 7 - 5 = 2 characters give "M7".
        models.insert(line.substr(5, line.find('\t', 5) - 5));
    }
    // Sets drop duplicates: twelve different keys mean that no two adds took the same number, and
    // twelve models that no add overwrote another's.
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(kAdds)) << listed.out;
    EXPECT_EQ(models.size(), static_cast<std::size_t>(kAdds)) << listed.out;
}

// A hand-edited hive may hold anything: list shows control characters (C1 and bytes that are
// not UTF-8 too), never sends them; UTF-8 shows as it is.
TEST_F(ModemToolTest, ListEscapesControlCharacters) {
    ASSERT_EQ(run({"add", "--model", "placeholder", "--port", "COM1"}).status, kExitOk);
    std::string text = hiveText();
    // 11 is the length of "placeholder". The two backslashes put into the file are the registry's
    // escape for a single one.
    text.replace(text.find("placeholder"), 11, "A\x1b[2J\tB\\\\C\x7f\xC2\x9B\x9B\xFC \xC3\xBC");
    writeHive(text);
    const ToolRun r = run({"list"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    // The tab inside the name comes out as \x09, so real tabs still separate the columns. The
    // single backslash is shown doubled, which keeps a name holding the text \x1B apart from an
    // escaped control character. The C1 character is shown as its two bytes, while the valid UTF-8
    // at the end passes unchanged.
    EXPECT_EQ(r.out, "0000\tA\\x1B[2J\\x09B\\\\C\\x7F\\xC2\\x9B\\x9B\\xFC \xC3\xBC\tCOM1\n");
}

// A listing of thousands of lines, far more than one write, comes out whole, each line once and
// in order.
TEST_F(ModemToolTest, LongListingComesOutWholeAndInOrder) {
    constexpr int kModems = 3000;
    std::string hive = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\HARDWARE\\DEVICEMAP\\SERIALCOMM]\n";
    std::string expected;
    // Every device maps to the same COM name, and the last value wins, so each modem has to list
    // /dev/ttyVX2999.
    for (int i = 0; i < kModems; ++i) hive += "\"/dev/ttyVX" + std::to_string(i) + "\"=\"COM1\"\n";
    for (int i = 0; i < kModems; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "%04d", i);
        // The same doubled backslash serves both texts: in the hive it is the escape for one
        // backslash, and in the listing it is how list prints that one.
        const std::string model = "Veltrix Server Modem \\\\ number " + std::to_string(i);
        hive += std::string(
                    "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Class\\Modem\\") +
                key + "]\n\"Model\"=\"" + model + "\"\n\"AttachedTo\"=\"COM1\"\n";
        expected += std::string(key) + "\tVeltrix Server Modem \\\\ number " + std::to_string(i) +
                    "\tCOM1\t/dev/ttyVX" + std::to_string(kModems - 1) + "\n";
    }
    std::filesystem::create_directories(temp_ / "etc/veltrix");
    writeHive(hive);
    const ToolRun r = run({"list"});
    ASSERT_EQ(r.status, kExitOk) << r.err.substr(0, 200);
    // At about 60 bytes a line this is some 180,000 bytes. Comparing the whole text finds a lost,
    // repeated or misplaced line in one check.
    EXPECT_EQ(r.out, expected);
}

TEST_F(ModemToolTest, KeyNestedTooDeepIsAProblemNotACrash) {
    std::string key = "HKEY_LOCAL_MACHINE";
    // Builds a key of 300,000 levels, where code that calls itself once per level could run out of
    // stack. Such a crash would end the child by a signal, which run() reports.
    for (int i = 0; i < 300'000; ++i) key += "\\k";
    std::filesystem::create_directories(temp_ / "etc/veltrix");
    writeHive("REGEDIT4\n[" + key + "]\n");
    const ToolRun r = run({"list"});
    EXPECT_EQ(r.status, kExitFailed);
    // The key stands on the hive's second line, after the REGEDIT4 header, hence the 2 in the
    // message. The printed error is cut to 200 characters because the key alone has some 600,000.
    EXPECT_NE(r.err.find(hive_ + ":2: key nested deeper than 512 levels"), std::string::npos)
        << r.err.substr(0, 200);
}

// The hive named through a link is not replaced by a file of its own; what the link points to
// keeps its content and mode.
TEST_F(ModemToolTest, HiveThatIsALinkIsRefusedWithAClearMessage) {
    const std::string target = temp_ / "real.reg";
    std::ofstream(target) << "REGEDIT4\n";
    ASSERT_EQ(::chmod(target.c_str(), 06777), 0);
    std::filesystem::create_directories(temp_ / "etc/veltrix");
    std::filesystem::create_symlink(target, hive_);
    const ToolRun r = run({"add", "--model", "A", "--port", "COM1"});
    EXPECT_EQ(r.status, kExitFailed);
    EXPECT_EQ(
        r.err,
        "veltrix-modem: " + hive_ +
            " is a symbolic link and is not replaced; set VELTRIX_REGISTRY to the file itself\n");
    EXPECT_TRUE(std::filesystem::is_symlink(hive_));
    // The hive is read through the link here, so this checks the content of the target.
    EXPECT_EQ(hiveText(), "REGEDIT4\n");
}

TEST_F(ModemToolTest, RootRefusesAHiveFolderOthersMayWrite) {
    if (!plat::testing_support::runningAsRoot()) GTEST_SKIP() << "needs root";
    std::filesystem::create_directories(temp_ / "etc/veltrix");
    // A separate chmod, because the mode of a newly created folder is reduced by the umask, which
    // would usually take away the write permission this test needs.
    ASSERT_EQ(::chmod((temp_ / "etc/veltrix").c_str(), 0777), 0);
    const ToolRun r = run({"add", "--model", "A", "--port", "COM1"});
    EXPECT_EQ(r.status, kExitFailed);
    EXPECT_NE(r.err.find("may be written by group or others"), std::string::npos) << r.err;
    // Not even a lock file may be left, so the folder has to be checked before the lock is
    // created.
    EXPECT_TRUE(std::filesystem::is_empty(temp_ / "etc/veltrix"));
}

// Each way the hive's lock can fail names the lock file, not the hive.
TEST_F(ModemToolTest, ALockThatCannotBeTakenIsNamed) {
    std::filesystem::create_directories(temp_ / "etc/veltrix");
    const std::string lockFile = plat::HiveLock::fileFor(hive_);
    // The link points to a file that does not exist. The command must refuse the link itself
    // instead of creating its target.
    std::filesystem::create_symlink(temp_ / "elsewhere", lockFile);
    ToolRun r = run({"add", "--model", "A", "--port", "COM1"});
    EXPECT_EQ(r.status, kExitFailed);
    EXPECT_EQ(r.err, "veltrix-modem: " + lockFile + " is a symbolic link and is not followed; " +
                         "remove it\n");

    std::filesystem::remove(lockFile);
    // This temporary lock is let go at the end of the statement but leaves its file behind, which
    // the open below needs as it creates none.
    ASSERT_EQ(plat::HiveLock().acquire(hive_), plat::ERROR_SUCCESS);
    const int holder = ::open(lockFile.c_str(), O_RDONLY);
    // A shared lock is enough to keep out a program that asks for an exclusive one. The flock
    // belongs to this open file, so the child's own open of the lock file conflicts with it.
    ASSERT_EQ(::flock(holder, LOCK_SH), 0);
    plat::VirtualClock clock;
    // The child inherits the virtual clock through fork. The 10 s the message speaks of then need
    // not pass in real time, where run()'s alarm would go off after 10 s as well.
    plat::ClockScope scope(clock);
    // A lock wait without its bound fails here, not at the test's time-out.
    clock.setBound(4 * plat::HiveLock::kWaitMs);
    r = run({"remove", "0000"});
    EXPECT_EQ(r.status, kExitFailed);
    EXPECT_EQ(r.err, "veltrix-modem: another program has held " + lockFile +
                         " for 10 s; try again once it has ended\n");
    ::close(holder);
    // Neither refused command may have created a hive.
    EXPECT_FALSE(std::filesystem::exists(hive_));
}

// An ordinary user's add is told that installing a modem is root's; list stays theirs.
TEST_F(ModemToolTest, AnOrdinaryUsersAddIsToldItNeedsRoot) {
    if (!plat::testing_support::runningAsRoot()) GTEST_SKIP() << "needs root";
    std::filesystem::create_directories(temp_ / "etc/veltrix");
    // The other user must be able to pass through this folder to reach the hive; otherwise list
    // would fail too, and for a different reason.
    ASSERT_EQ(::chmod(temp_.path().c_str(), 0755), 0);
    // Run as root first, so that there is a modem for remove to aim at and for list to read.
    ASSERT_EQ(run({"add", "--model", "A", "--port", "COM1"}).status, kExitOk);
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"add", "--model", "B", "--port", "COM2"},
         kExitFailed,
         "veltrix-modem: cannot lock " + plat::HiveLock::fileFor(hive_) +
             ": access denied; installing or removing a modem needs root (sudo)\n"},
        {{"remove", "0000"},
         kExitFailed,
         "veltrix-modem: cannot lock " + plat::HiveLock::fileFor(hive_) +
             ": access denied; installing or removing a modem needs root (sudo)\n"},
        {{"list"}, kExitOk, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        const auto [status, err] = plat::testing_support::runAsNobody([&] {
            const ToolRun r = run(c.args);
            return plat::testing_support::NobodysRun{r.status, r.err};
        });
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(err, c.err);
    }
    // The refused remove must have left the modem in place.
    EXPECT_NE(hiveText().find("\"Model\"=\"A\""), std::string::npos);
}

// A port whose device is not there (yet) or is no terminal is installed with a warning.
TEST_F(ModemToolTest, AddWarnsAboutAPortThatIsNoTerminal) {
    int master = -1;
    int slave = -1;
    char pty[256] = {};
    // The pseudo-terminal supplies a port that really is a terminal without needing hardware. Both
    // ends stay open until the loop is done, so its path remains valid during the run.
    ASSERT_EQ(openpty(&master, &slave, pty, nullptr, nullptr), 0);
    std::ofstream(temp_ / "plain") << "x";
    // /dev/null is a character device and still gets the warning, so the check has to ask whether
    // the port is a terminal, not merely what type of file it is.
    const struct {
        std::string port;
        std::string warning;
    } cases[] = {
        {pty, ""},
        {temp_ / "missing",
         "veltrix-modem: warning: " + (temp_ / "missing") + ": file not found\n"},
        {temp_ / "plain",
         "veltrix-modem: warning: " + (temp_ / "plain") + " is not a terminal device\n"},
        {"/dev/null", "veltrix-modem: warning: /dev/null is not a terminal device\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        // The counter gives each modem a name of its own, M0 to M3; a repeated name would be
        // refused without --force.
        const ToolRun r = run({"add", "--model", "M" + std::to_string(n++), "--port", c.port});
        EXPECT_EQ(r.status, kExitOk);
        EXPECT_EQ(r.err, c.warning);
    }
    ::close(master);
    ::close(slave);
}

// Which ports exist depends on the machine, so only the form of the lines is checked: a path under
// /dev/, a tab, then another path under /dev/ directly after it. Output without lines passes as
// well.
TEST_F(ModemToolTest, DetectListsNameAndDeviceOfEachPort) {
    const ToolRun r = run({"detect"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        SCOPED_TRACE(line);
        if (line == "No serial ports found.") continue;
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos);
        EXPECT_EQ(line.rfind("/dev/", 0), 0u);
        EXPECT_EQ(line.find("/dev/", tab), tab + 1);
    }
}

}  // namespace
}  // namespace veltrix
