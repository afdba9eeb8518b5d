// What every command of veltrix-ctl gets, and the commands themselves.
//
// Each Run... takes the words after the command name, talks to the modem through a CtlSession and
// returns the exit status; its result goes to env.out (text, or one JSON object per line with
// --json), its failures to failures (one line each on env.err, and the record RunCtl prints for
// --json). A request to end the program (a signal) is thrown from the next wait as
// ui::EndRequested; RunCtl turns it into 128 + the signal.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/veltrix-ctl/failure_record.h"
#include "tools/veltrix-ctl/modem_target.h"
#include "tools/veltrix-ctl/option_reader.h"
#include "tools/veltrix-ctl/output_record.h"

namespace vxctl {

struct CtlEnvironment {
    std::ostream& out;
    std::ostream& err;
    // Progress lines and the dial's notice are only for a person watching stderr.
    bool errIsTerminal = false;
};

struct CommandRun {
    CtlEnvironment& env;
    FailureReport& failures;
    std::string name;
    // --modem and --port as given, before or after the command; target is what they name once
    // ReadArguments has read the command's words.
    std::string modem;
    std::string port;
    ModemTarget target;
    bool json = false;
    std::vector<std::string> args;
    // false for a command that talks to no modem: --modem and --port are refused.
    bool onModem = true;
    // true for a command that, with neither --modem nor --port, reads every installed modem
    // itself: target stays empty.
    bool everyModem = false;

    // The result: aligned text for people, one JSON line for programs.
    void Print(const Record& record) const;
    // A wrong argument (of the option named field, or of none): one line with a pointer to
    // --help, EXIT_USAGE.
    int Usage(const std::string& message, const std::string& field = {}) const;
    // Reads the command's own options (ReadOptions), and the program's --modem, --port and
    // --json among them; the words after them go to operands, or are refused when operands is
    // null. Then finds the target (for a command on a modem). EXIT_DONE, or the status of the
    // failure reported: a wrong argument, or FindModemPort's for the target.
    int ReadArguments(const char* shortOptions, const option* longOptions,
                      const OptionHandler& onOption, std::vector<std::string>* operands = nullptr);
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
int RunMetrics(CommandRun& run);
int RunTypes(CommandRun& run);

// The switch types, one record each: code, list item, short name, whether SPIDs and the Point to
// Point box are in use on a multipoint line.
std::vector<Record> SwitchTypeRecords();

}  // namespace vxctl
