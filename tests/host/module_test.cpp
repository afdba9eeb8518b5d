// The module as a file: what it exports, and how the panel program behaves around it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "host/applet_module.h"
#include "platform/sys/version.h"
#include "tests/support/temp_dir.h"

namespace hosttest {
namespace {

// Tests the built binaries from outside by running shell commands and checking their output and
// exit status: nm over the module for its exported names, the panel program for its help, version
// and refusals. RunCommand carries these runs and hands back status and text together, with status
// -1 standing for a command that could not be started or did not exit by itself. One test instead
// calls AppletModule in this process to see a failed load. The tests share no state, so they can
// run in any order.
struct CommandResult {
    int status = -1;
    std::string output;
};

// Runs a shell command with its standard error joined to its output.
CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    // The redirection is appended to the text, so in a chain such as "cd x && env ..." it covers
    // only the last command.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> chunk{};
    // Reads until end of file before pclose, so a child with much to say never blocks on a full
    // pipe. The chunk has no terminator, hence the append by count.
    for (std::size_t got; (got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) {
        result.output.append(chunk.data(), got);
    }
    const int raw = ::pclose(pipe);
    // pclose gives a wait status, not an exit code: an exit with 2 arrives as 512 on Linux and is
    // unpacked to 2 here.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

// The panel's command line run on a pseudo-terminal of its own (script), after prefix.
std::string InTerminal(const std::string& prefix, const std::string& args) {
    // With -e script returns the command's own exit status, and /dev/null takes the typescript.
    // The command sits in single quotes, so neither argument may contain one; args brings its own
    // leading space.
    return "script -qec '" + prefix + " " + PANEL_PROGRAM + args + "' /dev/null";
}

TEST(ModuleTest, ExportsExactlyTheThreeEntryPoints) {
    const CommandResult nm = RunCommand(std::string("nm -D --defined-only ") + TAVORIN_MODULE);
    ASSERT_EQ(nm.status, 0) << nm.output;
    std::set<std::string> names;
    std::istringstream lines(nm.output);
    // Each line of a defined symbol has three fields. An undefined symbol has no address and would
    // shift every later triple, which --defined-only prevents.
    for (std::string address, type, name; lines >> address >> type >> name;) {
        names.insert(name);
    }
    // Comparing whole sets fails on an extra export as well as on a missing one, and a C++-mangled
    // name would not match either.
    EXPECT_EQ(names, (std::set<std::string>{"FilterDllMsg", "IsdnDllEntry", "ProcessDllIdle"}));
}

TEST(ModuleTest, LoadingAMissingModuleGivesTheLoadersMessage) {
    AppletModule module;
    std::string error;
    EXPECT_FALSE(module.Load("/nonexistent/tavorin.so", error));
    EXPECT_NE(error.find("/nonexistent/tavorin.so"), std::string::npos) << error;
    // A failed load must leave the entry points null, since callers test them before calling.
    EXPECT_EQ(module.exports().isdnDllEntry, nullptr);
}

TEST(PanelProgramTest, HelpNamesTheFilesAndTheirVariables) {
    const CommandResult help = RunCommand(std::string(PANEL_PROGRAM) + " --help");
    EXPECT_EQ(help.status, 0);
    for (const char* text :
         {"--open", "/etc/veltrix/system.reg", "VELTRIX_REGISTRY", "VELTRIX_WINDIR",
          "XDG_STATE_HOME", ".local/state/veltrix", "VELTRIX_MODULE"}) {
        EXPECT_NE(help.output.find(text), std::string::npos) << text;
    }
}

TEST(PanelProgramTest, ExitStatusTellsScriptsWhatHappened) {
    // Status 2 marks a command line that was not understood, status 1 a panel that could not
    // start. For 1, says is only a part of the output; for 2 it is the whole of it.
    struct Case {
        const char* what;
        std::string command;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"wrong argument", std::string(PANEL_PROGRAM) + " --bogus", 2,
         "veltrix-panel: unknown argument '--bogus'; try 'veltrix-panel --help'\n"},
        {"value for a switch", std::string(PANEL_PROGRAM) + " --open=yes", 2,
         "veltrix-panel: option '--open' takes no value; try 'veltrix-panel --help'\n"},
        {"unknown letter", std::string(PANEL_PROGRAM) + " -hx", 2,
         "veltrix-panel: unknown option '-x'; try 'veltrix-panel --help'\n"},
        {"word after the options", std::string(PANEL_PROGRAM) + " --open now", 2,
         "veltrix-panel: unknown argument 'now'; try 'veltrix-panel --help'\n"},
        {"module missing",
         std::string("env VELTRIX_MODULE=/nonexistent.so ") + PANEL_PROGRAM + " --open", 1,
         "cannot load the applet module: /nonexistent.so"},
        {"no terminal", std::string(PANEL_PROGRAM) + " --open", 1,
         "no terminal to draw on: /dev/tty: "},
        // A terminal (script's pseudo-terminal) that the panel cannot draw on, and why.
        {"TERM unset", InTerminal("env -u TERM", " --open"), 1, "TERM is not set"},
        {"TERM unknown", InTerminal("env TERM=vx-no-such-terminal", " --open"), 1,
         "the terminal type TERM=vx-no-such-terminal is not in the terminal database (terminfo)"},
        {"TERM dumb", InTerminal("env TERM=dumb", " --open"), 1,
         "the terminal type TERM=dumb cannot place the cursor; a full-screen terminal is needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a controlling terminal, and bounded, whoever runs the tests.
        const CommandResult run = RunCommand("timeout 20 setsid -w " + c.command + " </dev/null");
        // setsid -w waits and passes the program's status on, while timeout exits with 124 when
        // the 20 seconds run out, so a hanging panel fails here too.
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        if (c.status == 2) {
            EXPECT_EQ(run.output, c.says);  // one line, nothing under it
        }
    }
}

TEST(PanelProgramTest, VersionIsOneLineAndOptionsMayBeAbbreviated) {
    for (const char* args : {" --version", " -V", " --vers"}) {
        SCOPED_TRACE(args);
        const CommandResult run = RunCommand(std::string(PANEL_PROGRAM) + args);
        EXPECT_EQ(run.status, 0);
        // The expected text takes its number from productVersion, so a new version needs no change
        // here.
        EXPECT_EQ(run.output, std::string("veltrix-panel ") + plat::productVersion() + "\n");
    }
}

// A relative VELTRIX_MODULE names a file in whatever folder the panel is started from.
TEST(PanelProgramTest, RelativeModulePathIsRefusedBeforeAnythingLoads) {
    vxtest::TempDir dir;
    // The copy is a loadable library whose constructor creates the file named by VX_PLANTED_MARK,
    // so the mark shows whether it was loaded, whatever the panel printed.
    std::filesystem::copy_file(PLANTED_MODULE, dir / "tavorin.so");
    const std::string mark = dir / "constructor-ran";
    // Both spellings matter because dlopen treats them differently: a name with a slash is taken
    // relative to the current folder, a bare name is looked up in the library search path.
    for (const char* path : {"./tavorin.so", "tavorin.so"}) {
        SCOPED_TRACE(path);
        const CommandResult run = RunCommand(
            "cd " + dir.path() + " && env VX_PLANTED_MARK=" + mark + " VELTRIX_MODULE=" + path +
            " timeout 20 setsid -w " + PANEL_PROGRAM + " --open </dev/null");
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(std::string("the module's path must be absolute: ") + path),
                  std::string::npos)
            << run.output;
        // Checked apart from the message, since a refusal printed after loading would come too
        // late: the constructor would already have run.
        EXPECT_FALSE(std::filesystem::exists(mark));
    }
}

}  // namespace
}  // namespace hosttest
