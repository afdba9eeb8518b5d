// What every command of veltrix-ctl gets, and the commands themselves.
//
// Each Run... takes the words after the command name, talks to the modem through a CtlSession and
// returns the exit status; its result goes to env.out (text, or one JSON object per line with
// --json), its errors to env.err in one line each.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/veltrix-ctl/modem_target.h"
#include "tools/veltrix-ctl/option_reader.h"
#include "tools/veltrix-ctl/output_record.h"

namespace vxctl {

struct CtlEnvironment {
    std::ostream& out;
    std::ostream& err;
    // Progress lines are drawn only for a person watching stderr.
    bool errIsTerminal = false;
    // True once the program was asked to stop (Ctrl+C); polled between exchanges.
    std::function<bool()> interrupted = [] { return false; };
};

struct CommandRun {
    CtlEnvironment& env;
    std::string name;
    ModemTarget target;
    bool json = false;
    std::vector<std::string> args;

    // The result: aligned text for people, one JSON line for programs.
    void Print(const Record& record) const;
    // A wrong argument: one line with a pointer to --help, EXIT_USAGE.
    int Usage(const std::string& message) const;
    // Reads the command's own options (ReadOptions); the words after them go to operands, or are
    // refused when operands is null. EXIT_DONE, or EXIT_USAGE after the complaint.
    int ReadArguments(const char* shortOptions, const option* longOptions,
                      const OptionHandler& onOption,
                      std::vector<std::string>* operands = nullptr) const;
    // The record every result starts with: the command and the modem it ran on.
    Record Start() const;
};

int RunModems(CommandRun& run);
int RunShow(CommandRun& run);
int RunSet(CommandRun& run);
int RunClock(CommandRun& run);
int RunStatus(CommandRun& run);
int RunTestCall(CommandRun& run);
int RunDump(CommandRun& run);
int RunDebug(CommandRun& run);

}  // namespace vxctl
