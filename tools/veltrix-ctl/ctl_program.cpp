/*
 * Turns the words of the command line into one command run and its exit status. RunCtl hands them
 * to RunCommandLine, which reads the program's options, looks the command up in kCommands and
 * calls it with a CommandRun. The command calls ReadArguments first, which adds the options given
 * after its name and finds the modem's port, and then builds its output from Start and Print.
 * Failures go through one FailureReport, so that RunCtl can check the output stream, take in a
 * late end request and close JSON output with the failure's record.
 */
#include "tools/veltrix-ctl/ctl_program.h"

#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/text.h"
#include "platform/sys/version.h"
#include "platform/ui/end_request.h"
#include "platform/ui/end_signals.h"
#include "tools/veltrix-ctl/exit_status.h"
#include "tools/veltrix-ctl/failure_record.h"
#include "tools/veltrix-ctl/option_reader.h"

namespace vxctl {

namespace {

// The options that name the modem and the output's form, before the command or after it; codes
// above every command's own.
enum : int { kModem = 1000, kPort, kJson };
// This table has no closing null entry because WithTargetOptions copies it whole and adds the
// terminator itself. Codes from 1000 up cannot meet the letters used as codes elsewhere, such as
// 's' (115 in ASCII).
const option kTargetOptions[] = {
    {"modem", required_argument, nullptr, kModem},
    {"port", required_argument, nullptr, kPort},
    {"json", no_argument, nullptr, kJson},
};

// Takes one of them: an error text, "" when taken, nothing for another option.
std::optional<std::string> TakeTargetOption(int code, const std::string& value, std::string& modem,
                                            std::string& port, bool& json) {
    // Three outcomes must stay apart: a text is a complaint, "" means the option was taken, and
    // nullopt passes the code on to the caller's own options. An empty name is refused here
    // because an empty modem or port later means "not given".
    switch (code) {
        case kModem:
        case kPort:
            if (value.empty()) return "--modem and --port take a name";
            (code == kModem ? modem : port) = value;
            return "";
        case kJson:
            json = true;
            return "";
        default:
            return std::nullopt;
    }
}

// The target options, then more, then the end of the table getopt reads.
std::vector<option> WithTargetOptions(const option* more) {
    // The target options are copied first and more is walked up to its null name, so more must not
    // be null and must end with that entry. Only the pointers to the names are copied, so the
    // strings must outlive the returned table.
    std::vector<option> options(std::begin(kTargetOptions), std::end(kTargetOptions));
    for (const option* o = more; o->name != nullptr; ++o) options.push_back(*o);
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

// Entries are filled by position: one that sets everyModem has to spell out onModem before it, as
// metrics does with true, true.
struct CommandEntry {
    const char* name;
    int (*run)(CommandRun&);
    bool onModem = true;      // false: the command talks to no modem (--modem and --port refused)
    bool everyModem = false;  // true: none named, it reads every installed modem
};

// The size must match the number of entries. A larger one would add entries with a null name,
// which the lookup in RunCommandLine would compare as a string.
constexpr std::array<CommandEntry, 10> kCommands{{
    {"modems", RunModems, false},
    {"show", RunShow},
    {"set", RunSet},
    {"clock", RunClock},
    {"status", RunStatus},
    {"test-call", RunTestCall},
    {"dump", RunDump},
    {"debug", RunDebug},
    {"metrics", RunMetrics, true, true},
    {"types", RunTypes, false},
}};

struct GlobalOptions {
    std::string modem;
    std::string port;
    bool json = false;
    bool help = false;
    bool version = false;
};

}  // namespace

void CommandRun::Print(const Record& record) const {
    // Only the JSON form gets its newline here. The flush hands over each record as it is printed,
    // which matters to a reader that follows a command's output through a pipe.
    env.out << (json ? record.Json() + "\n" : record.Text()) << std::flush;
}

int CommandRun::Usage(const std::string& message, const std::string& field) const {
    return failures.Fail(Failure(FailureKind::Usage, message, field));
}

// modem, port and json already hold what came before the command, so an option after it overwrites
// the earlier value: --port COM3 before and --port COM4 after leaves COM4. A --modem before and a
// --port after leave both set and are refused below.
int CommandRun::ReadArguments(const char* shortOptions, const option* longOptions,
                              const OptionHandler& onOption, std::vector<std::string>* operands) {
    // The program's options after the command, as before it.
    const std::vector<option> options = WithTargetOptions(longOptions);
    // The target options are tried first, so onOption sees only codes that TakeTargetOption does
    // not know. The text returned is the complaint, empty when the option was accepted.
    const auto onAny = [&](int code, const std::string& value) -> std::string {
        if (auto taken = TakeTargetOption(code, value, modem, port, json)) return *taken;
        return onOption(code, value);
    };
    std::vector<std::string> words;
    const OptionComplaint complaint = ReadOptions(args, shortOptions, options.data(), onAny, words);
    if (!complaint.message.empty()) return Usage(complaint.message, complaint.option);
    if (operands == nullptr && !words.empty())
        return Usage("unexpected argument '" + words.front() + "'");
    // This also refuses an option given before the command: "--port COM3 types" arrives with port
    // already set and is reported against the field "port". With both given, the field is "modem".
    if (!onModem) {
        if (!modem.empty() || !port.empty())
            return Usage("takes no --modem or --port", modem.empty() ? "port" : "modem");
    } else {
        if (!modem.empty() && !port.empty()) return Usage("give --modem or --port, not both");
        // everyModem counts only while neither name is given. Then the search is skipped and
        // target stays empty; with a name, the command is treated like one for a single modem.
        const bool every = everyModem && modem.empty() && port.empty();
        if (std::optional<Failure> failure =
                every ? std::nullopt : FindModemPort(modem, port, target))
            return failures.Fail(std::move(*failure));
    }
    // The caller's vector is filled only on success; after a failure it keeps what it held.
    if (operands != nullptr) *operands = std::move(words);
    return EXIT_DONE;
}

// Needs the target that ReadArguments found. The last argument of Nested joins both parts, as in
// "MODEL on COM3", and falls back to the port alone when target has no model.
Record CommandRun::Start() const {
    Record record;
    record.Text("command", "Command", name);
    Record where;
    where.Text("model", "Model", target.model).Text("port", "Port", target.port);
    record.Nested("modem", "Modem", where,
                  target.model.empty() ? target.port : target.model + " on " + target.port);
    return record;
}

namespace {

// Reads the program's options and runs the command; the status, with every failure reported.
int RunCommandLine(const std::vector<std::string>& args, CtlEnvironment& env,
                   FailureReport& failures, bool& json) {
    // Collects what stands before the command. These values are copied into the CommandRun, where
    // ReadArguments may still change them.
    GlobalOptions global;
    std::vector<std::string> rest;
    static const option kProgramOptions[] = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    const std::vector<option> options = WithTargetOptions(kProgramOptions);
    const OptionComplaint complaint = ReadOptions(
        args, "hV", options.data(),
        [&global](int code, const std::string& value) -> std::string {
            if (auto taken = TakeTargetOption(code, value, global.modem, global.port, global.json))
                return *taken;
            if (code == 'h') global.help = true;
            if (code == 'V') global.version = true;
            return {};
        },
        rest);
    // Set before the complaint is looked at, so that a usage error found here can still end in a
    // JSON record.
    json = global.json;
    if (!complaint.message.empty()) {
        return failures.Fail(Failure(FailureKind::Usage, complaint.message, complaint.option));
    }
    // Help is tested before version, and both before the command: "--help --version" prints only
    // the help, and either works with no command at all.
    if (global.help) {
        env.out << UsageText();
        return EXIT_DONE;
    }
    if (global.version) {
        env.out << "veltrix-ctl " << plat::productVersion() << "\n";
        return EXIT_DONE;
    }
    if (rest.empty()) return failures.Fail(Failure(FailureKind::Usage, "no command given"));
    const CommandEntry* command = nullptr;
    // The whole name must match; an abbreviation such as "stat" is an unknown command.
    for (const CommandEntry& entry : kCommands) {
        if (rest.front() == entry.name) command = &entry;
    }
    if (command == nullptr) {
        return failures.Fail(Failure(FailureKind::Usage, "unknown command '" + rest.front() + "'"));
    }
    failures.SetCommand(command->name);
    // Filled by position, so the order here must follow the fields of CommandRun. The {} is
    // target, still empty until ReadArguments finds it, and args starts after the command's name.
    CommandRun run{env,
                   failures,
                   command->name,
                   global.modem,
                   global.port,
                   {},
                   global.json,
                   {rest.begin() + 1, rest.end()},
                   command->onModem,
                   command->everyModem};
    // json is copied back on both ways out, because --json may have come after the command and so
    // be known only to run. Only an end request is caught here; other exceptions pass through.
    try {
        const int status = command->run(run);
        json = run.json;
        return status;
    } catch (const ui::EndRequested& end) {
        // The session closed on the way here: echo on, port closed, lock removed.
        json = run.json;
        return failures.Interrupted(end.signal);
    }
}

}  // namespace

// The steps after the command run in a fixed order: output check, late end request, JSON record.
// Each may replace the status, and the record must describe the final one.
int RunCtl(const std::vector<std::string>& args, CtlEnvironment& env) {
    FailureReport failures(env.err);
    bool json = false;
    int status = RunCommandLine(args, env, failures, json);
    env.out.flush();
    // Stream errors stick, so this one test after the flush also covers earlier writes. Output
    // that could not be written replaces even a status of EXIT_DONE.
    if (!env.out) {
        status = failures.Fail(Failure(FailureKind::OutputFailed, "cannot write the output"));
    }
    // A request that came after the last wait still ends the program as asked.
    if (ui::endRequested() != 0 && status < 128) status = failures.Interrupted(ui::endRequested());
    // The record follows whatever the command printed. A failed test call with --json therefore
    // writes its result first and the failure after it.
    if (json && status != EXIT_DONE) {
        env.out << failures.ErrorRecord().Json() << "\n" << std::flush;
    }
    return status;
}

// The text is written by hand and not built from kCommands or the option tables, so a new command,
// option or default has to be entered here too.
std::string UsageText() {
    return "Usage: veltrix-ctl [--modem MODEL | --port NAME] [--json] COMMAND [ARGS]\n"
           "       (the options before COMMAND may also follow it)\n"
           "\n"
           "Reads and sets the Veltrix Server Modem's settings, checks its lines and fetches its\n"
           "diagnostics without a screen, with the same commands and rules as the panel.\n"
           "\n"
           "Commands:\n"
           "  modems                    the installed modems as the selection dialog lists\n"
           "                            them, the one it preselects marked\n"
           "  show [--no-clock]         switch type, numbers, SPIDs, Point to Point, link\n"
           "                            diagnostics, the modem's clock and identity;\n"
           "                            --no-clock leaves the clock unasked\n"
           "  set [--switch-type NAME|CODE] [--number1 D] [--spid1 D] [--number2 D] [--spid2 D]\n"
           "      [--point-to-point on|off] [--link-diagnostics on|off] [--dry-run]\n"
           "                            changes what is given and writes the whole record;\n"
           "                            --dry-run only reads and shows what it would write\n"
           "  clock [--set]             the modem's clock; --set sets it from the local time\n"
           "  status [--watch]          the Port Monitor's rows; --watch follows them every\n"
           "                            500 ms until both lines are done or Ctrl+C\n"
           "  test-call NUMBER          the test call to the modem's own analogue port\n"
           "  dump [-o FILE|-]          the diagnostic dump (LINKDIAG.TXT's layout), to FILE or\n"
           "                            standard output (the default)\n"
           "  debug                     the Debug Information records and flags with their bits\n"
           "  metrics [--reply-timeout SECONDS]\n"
           "                            every installed modem's lines (or the one named) in\n"
           "                            Prometheus' text format; SECONDS for each reply (5)\n"
           "  types                     the switch types with their codes, as set takes them\n"
           "\n"
           "Options:\n"
           "      --modem MODEL  the installed modem of that model (default: the only one)\n"
           "      --port NAME    a port given directly: COMn or a device path\n"
           "      --json         one JSON object per result (one per line for status --watch);\n"
           "                     a failure ends the output with its record\n"
           "  -h, --help         show this text\n"
           "  -V, --version      show the version and exit\n"
           "\n"
           "Switch types: Automatic (1), ATT (2), NI1 (4), NTI (8), INS64 (16), 1TR6 (32),\n"
           "VN3-VN4 (64), DSS1 (128); by name, by the part before the colon or by code.\n"
           "\n"
           "Exit status: 0 done, 1 the modem refused or did not answer (or a test call failed),\n"
           "2 usage, 3 port in use or not permitted, 4 no such modem.\n"
           "\n"
           "Environment: VELTRIX_REGISTRY (the registry hive, default /etc/veltrix/system.reg),\n"
           "TZ (the local time of the clock and the dump's header). See veltrix-ctl(1).\n";
}

}  // namespace vxctl
