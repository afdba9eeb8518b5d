/*
 * Turns a command line into one operation on the registry hive or the serial ports, and its
 * outcome into output and an exit status. runModemTool parses twice: first the options before the
 * command, then the command's own, with the command word in the place of a program name. list only
 * loads the hive, while add and remove pass their edit to change, which locks, loads, edits and
 * saves in that order. The status an edit returns decides whether anything is written, so a
 * refused edit leaves the file alone.
 */
#include "tools/veltrix-modem/modem_tool.h"

#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/sys/argument_vector.h"
#include "platform/sys/hive_file.h"
#include "platform/sys/registry.h"
#include "platform/sys/serial.h"
#include "platform/sys/serial_ports.h"
#include "platform/sys/text.h"
#include "platform/sys/version.h"
#include "tools/veltrix-modem/modem_installer.h"

namespace veltrix {

namespace {

// The limits are spelled out in this text and do not follow the code: the 255 bytes of a model
// name, for one, are kMaxModelLength in modem_installer.h, and a change there needs a change here.
constexpr const char* kUsage =
    "Usage: veltrix-modem list\n"
    "       veltrix-modem detect\n"
    "       veltrix-modem add --model TEXT --port NAME [--force]\n"
    "       veltrix-modem remove KEY\n"
    "       veltrix-modem --help | --version\n"
    "\n"
    "Installs modems for the Veltrix Server Modem utility in the registry hive, as an\n"
    "operating system's modem installer would.\n"
    "\n"
    "Commands:\n"
    "  list     the installed modems, one a line: key, model, COM name and, where the hive\n"
    "           maps one, the device, separated by tabs; control characters show as \\xNN\n"
    "           and a backslash as \\\\; with none, \"No modems installed.\" on stderr\n"
    "  detect   the machine's serial ports, one a line: the name to give to --port and the\n"
    "           device it is, separated by a tab: the links of /dev/serial/by-id, then the\n"
    "           /dev/ttyS ports the kernel reports as present; no port is opened\n"
    "  add      installs a modem and prints its line as list shows it\n"
    "  remove   uninstalls the modem of KEY (0000, 0001, ...), and its COM name when no\n"
    "           other modem uses it\n"
    "\n"
    "Options of add (the value follows as the next argument or after \"=\"):\n"
    "  -m, --model TEXT  the model name the utility lists: 1 to 255 bytes of printable\n"
    "                    UTF-8 without direction overrides, not the name of a modem\n"
    "                    already installed\n"
    "  -p, --port NAME   COMn, or a device path (/dev/ttyUSB0, a /dev/serial/by-id link; a\n"
    "                    bare name means /dev/NAME), which gets a COM name of its own; add\n"
    "                    warns when the device is missing or not a terminal\n"
    "  -f, --force       installs the model even when a modem of that name is installed\n"
    "                    (the utility then reaches only the last of them)\n"
    "Options:\n"
    "  -h, --help        this text\n"
    "  -V, --version     the version\n"
    "\n"
    "Environment:\n"
    "  VELTRIX_REGISTRY  the hive file instead of /etc/veltrix/system.reg\n"
    "\n"
    "Files:\n"
    "  /etc/veltrix/system.reg       the hive, in regedit's text format; comments in it\n"
    "                                are not kept when it is rewritten\n"
    "  /etc/veltrix/system.reg.lock  held while add or remove changes the hive (mode\n"
    "                                0600); a second changer waits for it up to 10 s\n"
    "\n"
    "Exit status: 0 done; 1 the hive could not be read, is malformed (it is then left\n"
    "alone) or could not be written, or the modem to remove is not installed; 2 a wrong\n"
    "argument, or a modem that cannot be added as given.\n";

// Both parses fill this type, each setting only what its option table admits. The optionals tell
// an option left out from one given empty: "--model=" holds an empty string, passes the check in
// add and is refused by ModemInstaller::add with its own message. A repeated option keeps its last
// value.
struct Arguments {
    std::optional<std::string> model;
    std::optional<std::string> port;
    bool force = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> operands;
};

// The message may quote arguments as the user typed them, hence terminalSafe. Returning the status
// lets a caller report and leave in one statement.
int usageError(std::ostream& err, const std::string& what) {
    err << "veltrix-modem: " << plat::terminalSafe(what) << "; try --help\n";
    return kExitUsage;
}

// Parses args (args[0] names what is parsed) with getopt_long; "" or what is wrong. With
// inOrder the parse stops at the first operand, which begins the command.
std::string parse(const std::vector<std::string>& args, const char* shortOptions,
                  const option* longOptions, bool inOrder, Arguments& out) {
    // args must not be empty, because front() is taken unchecked: runModemTool puts the tool's
    // name first for one parse and checks for a command before the other.
    plat::ArgumentVector line(args.front(), std::vector<std::string>(args.begin() + 1, args.end()));
    char** argv = line.argv();
    const int argc = line.argc();
    // With "+", "add --model X" stops at "add" and leaves --model for the second parse; without
    // it, getopt_long would go on and meet an option the top table does not know. The ":" makes a
    // missing value come back as ':' instead of '?', so that the two mistakes get different
    // messages.
    const std::string optstring = std::string(inOrder ? "+:" : ":") + shortOptions;
    // Zero, not one, makes glibc reset its hidden scan state and read the leading "+" again, which
    // matters because parse runs twice in a process. With opterr at 0, getopt prints nothing
    // itself and the returned text is the only message.
    optind = 0;  // a fresh parse, whatever came before
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, optstring.c_str(), longOptions, nullptr)) != -1;) {
        switch (c) {
            case 'm':
                out.model = optarg;
                break;
            case 'p':
                out.port = optarg;
                break;
            case 'f':
                out.force = true;
                break;
            case 'h':
                out.help = true;
                break;
            case 'V':
                out.version = true;
                break;
            case ':':
                // The option lacking its value is the last argument, already passed by optind: for
                // "add --model" this names "--model".
                return std::string(argv[optind - 1]) + " needs a value";
            default:
                // An unknown short option leaves its letter in optopt. In a group such as "-fx"
                // optind has not necessarily moved past the argument, so the letter is what names
                // the culprit. An unknown long option sets optopt to 0 and is shown as typed.
                if (optopt != 0) return std::string("unknown option -") + static_cast<char>(optopt);
                return std::string("unknown option ") + argv[optind - 1];
        }
    }
    // In order, this gathers the command and all that follows it, options included, ready to be
    // the args of the second parse. Otherwise getopt_long has moved the options to the front by
    // now, so "remove 0001 -h" and "remove -h 0001" leave the same operand.
    for (int i = optind; i < argc; ++i) out.operands.emplace_back(argv[i]);
    return "";
}

const option kTopOptions[] = {
    {"help", no_argument, nullptr, 'h'}, {"version", no_argument, nullptr, 'V'}, {}};
const option kHelpOnly[] = {{"help", no_argument, nullptr, 'h'}, {}};
// Each long option returns its short letter, so both spellings reach the same case in parse. The
// letters must also stand in the short option string runModemTool passes, and the zeroed last
// entry ends the table.
const option kAddOptions[] = {{"model", required_argument, nullptr, 'm'},
                              {"port", required_argument, nullptr, 'p'},
                              {"force", no_argument, nullptr, 'f'},
                              {"help", no_argument, nullptr, 'h'},
                              {}};

// Control characters of a hand-edited hive are shown, never sent to the terminal; a backslash is
// doubled, so that a listing's line reads back unambiguously. A backslash is never part of a
// UTF-8 sequence: the text between two is made safe on its own.
void appendEscaped(std::string& out, std::string_view text) {
    // A model holding the four characters \x01 is listed as \\x01, while a real control character
    // 1 shows as \x01, so the two stay apart. Each round cuts off the text through the backslash,
    // which leaves a tail without any for the call after the loop.
    for (auto slash = text.find('\\'); slash != std::string_view::npos; slash = text.find('\\')) {
        plat::appendTerminalSafe(out, text.substr(0, slash));
        out += "\\\\";
        text.remove_prefix(slash + 1);
    }
    plat::appendTerminalSafe(out, text);
}

std::string escaped(std::string_view text) {
    std::string out;
    appendEscaped(out, text);
    return out;
}

// Appends the modem's line as list shows it.
void appendLine(std::string& out, const InstalledModem& m) {
    appendEscaped(out, m.key);
    out += '\t';
    appendEscaped(out, m.model);
    out += '\t';
    appendEscaped(out, m.attachedTo);
    // Without a device its tab is left out too: a line has three fields or four, never an empty
    // fourth.
    if (!m.device.empty()) {
        out += '\t';
        appendEscaped(out, m.device);
    }
    out += '\n';
}

void print(std::ostream& out, const InstalledModem& m) {
    std::string line;
    appendLine(line, m);
    out << line;
}

// The message of a hive (or, for "lock", its lock file) that could not be locked, read or
// written.
void hiveError(std::ostream& err, const char* doing, const std::string& path, plat::Error e) {
    // The verb serves both as a word of the message and as the switch between the two files: a
    // caller must pass exactly "lock" for the lock file to be named.
    const bool locking = std::string_view(doing) == "lock";
    const std::string file = locking ? plat::HiveLock::fileFor(path) : path;
    err << "veltrix-modem: ";
    if (e == plat::ERROR_STOPPED_ON_SYMLINK) {
        err << file << " is a symbolic link and is not "
            << (locking ? "followed; remove it\n"
                        : "replaced; set VELTRIX_REGISTRY to the file itself\n");
    } else if (e == plat::ERROR_INVALID_SECURITY_DESCR) {
        err << "the folder of " << path << " may be written by group or others; root does not "
            << doing << " the hive there\n";
    } else if (e == plat::ERROR_TIMEOUT) {
        err << "another program has held " << file << " for " << plat::HiveLock::kWaitMs / 1000
            << " s; try again once it has ended\n";
    } else if (e == plat::ERROR_ACCESS_DENIED && ::geteuid() != 0) {
        // The hint about root is given only to a process that is not root already; for root, a
        // denied access falls through to the plain message.
        err << "cannot " << doing << " " << file << ": " << plat::errorText(e)
            << "; installing or removing a modem needs root (sudo)\n";
    } else {
        err << "cannot " << doing << " " << file << ": " << plat::errorText(e) << "\n";
    }
}

// Loads the hive; refuses a malformed one with its problems listed.
bool load(const std::string& path, plat::HiveFile& hive, std::ostream& err) {
    if (const plat::Error e = plat::loadHiveFile(path, hive); e != plat::ERROR_SUCCESS) {
        hiveError(err, "read", path, e);
        return false;
    }
    // A file can be read without error and still have problems. Stopping here keeps change from
    // saving over a hive that was understood only in part.
    if (!hive.problems.empty()) {
        for (const std::string& p : hive.problems) err << plat::terminalSafe(p) << "\n";
        err << "veltrix-modem: " << path << " is malformed; fix it first, it was not changed\n";
        return false;
    }
    return true;
}

// A change of the hive: locked against other changers from load to save.
template <typename Change>
int change(const std::string& path, std::ostream& err, Change fn) {
    // The lock has to come before the load: a hive read earlier could lack what another changer
    // saved meanwhile, and saving it would undo that change.
    plat::HiveLock lock;
    if (const plat::Error e = lock.acquire(path); e != plat::ERROR_SUCCESS) {
        hiveError(err, "lock", path, e);
        return kExitFailed;
    }
    plat::HiveFile hive;
    if (!load(path, hive, err)) return kExitFailed;
    // Any status but kExitOk drops the edited hive unsaved and goes to the caller as it is, which
    // is how a refused add ends with kExitUsage and a failed remove with kExitFailed.
    if (const int status = fn(hive); status != kExitOk) return status;
    if (const plat::Error e = plat::saveHiveFile(path, hive); e != plat::ERROR_SUCCESS) {
        hiveError(err, "write", path, e);
        return kExitFailed;
    }
    return kExitOk;
}

// Keeps a hive until the process ends: reachable from here, so no leak, and never destroyed.
void keepUntilExit(std::unique_ptr<plat::HiveFile> hive) {
    // Only the pointer is static. A static vector would be destroyed at exit, and each hive in it
    // too.
    static auto* const kept = new std::vector<std::unique_ptr<plat::HiveFile>>();
    kept->push_back(std::move(hive));
}

int list(const std::string& path, std::ostream& out, std::ostream& err, Release release) {
    // On the heap, so that keepUntilExit can take the hive over without copying it. Listing
    // changes nothing and takes no lock.
    auto hive = std::make_unique<plat::HiveFile>();
    if (!load(path, *hive, err)) return kExitFailed;
    // Lines go out in blocks: a write per line costs more than making the line.
    constexpr std::size_t kBlock = 65536;
    std::string block;
    bool any = false;
    ModemInstaller(*hive).forEach([&](const InstalledModem& m) {
        any = true;
        appendLine(block, m);
        // A block is written once it reaches 64 KiB, so it may exceed that by part of a line; the
        // rest goes out after the loop.
        if (block.size() >= kBlock) {
            out << block;
            block.clear();
        }
    });
    // The flag is needed because block may also be empty right after a full one was written. An
    // empty list still counts as success.
    if (!any) err << "No modems installed.\n";
    out << block;
    if (release == Release::atExit) keepUntilExit(std::move(hive));
    return kExitOk;
}

int detect(std::ostream& out) {
    const std::vector<plat::DetectedPort> ports = plat::detectSerialPorts();
    if (ports.empty()) out << "No serial ports found.\n";
    for (const plat::DetectedPort& p : ports)
        out << escaped(p.name) << "\t" << escaped(p.device) << "\n";
    return kExitOk;
}

// A port that is not there yet (an adapter to plug in) may still be installed: say so only.
void warnAboutDevice(const std::string& device, std::ostream& err) {
    // The result goes into a warning only. By this point the modem is saved, and the exit status
    // stays kExitOk.
    const plat::Error e = plat::inspectSerialDevice(device);
    if (e == plat::ERROR_INVALID_FUNCTION) {
        err << "veltrix-modem: warning: " << device << " is not a terminal device\n";
    } else if (e != plat::ERROR_SUCCESS) {
        err << "veltrix-modem: warning: " << device << ": " << plat::errorText(e) << "\n";
    }
}

int add(const Arguments& a, const std::string& path, std::ostream& out, std::ostream& err) {
    if (!a.model || !a.port) return usageError(err, "add needs --model and --port");
    if (!a.operands.empty())
        return usageError(err, "unexpected argument \"" + a.operands.front() + "\"");
    InstalledModem installed;
    // installed is filled only when the installer succeeds, and is read below only after change
    // has also saved the hive: a line on out means the modem is in the file.
    const int status = change(path, err, [&](plat::HiveFile& hive) {
        std::string error;
        if (!ModemInstaller(hive).add(*a.model, *a.port, a.force, installed, error)) {
            err << "veltrix-modem: " << plat::terminalSafe(error) << "\n";
            return kExitUsage;
        }
        return kExitOk;
    });
    if (status != kExitOk) return status;
    print(out, installed);
    // A COM name that SERIALCOMM does not map opens /dev/ttyS<n-1>.
    const std::string device =
        installed.device.empty() ? plat::resolvePortName(installed.attachedTo) : installed.device;
    // For COM3 without a SERIALCOMM entry, device is /dev/ttyS2 here. With no path at all there is
    // nothing to inspect.
    if (!device.empty()) warnAboutDevice(device, err);
    return kExitOk;
}

int remove(const std::string& key, const std::string& path, std::ostream& err) {
    return change(path, err, [&](plat::HiveFile& hive) {
        std::string error;
        if (ModemInstaller(hive).remove(key, error)) return kExitOk;
        err << "veltrix-modem: " << plat::terminalSafe(error) << "\n";
        // An absent key is a failure of the operation, not a wrong argument, so the status differs
        // from that of a refused add.
        return kExitFailed;
    });
}

}  // namespace

int runModemTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 Release release) {
    // getopt_long skips the first element, so the tool's name is put before the arguments.
    std::vector<std::string> top{"veltrix-modem"};
    top.insert(top.end(), args.begin(), args.end());
    Arguments global;
    if (const std::string wrong = parse(top, "hV", kTopOptions, true, global); !wrong.empty())
        return usageError(err, wrong);
    if (global.help) {
        out << kUsage;
        return kExitOk;
    }
    if (global.version) {
        out << "veltrix-modem " << plat::productVersion() << "\n";
        return kExitOk;
    }
    if (global.operands.empty()) return usageError(err, "no command given");
    const std::string command = global.operands.front();
    Arguments a;
    const bool isAdd = command == "add";
    // The command word is skipped as args[0], so a.operands holds only what follows it. Commands
    // other than add know just the help option: "remove -f 0001" is a usage error, and so is "list
    // --version", since --version counts only before the command.
    if (const std::string wrong = parse(global.operands, isAdd ? "m:p:fh" : "h",
                                        isAdd ? kAddOptions : kHelpOnly, false, a);
        !wrong.empty()) {
        return usageError(err, wrong);
    }
    // Help is answered before the operands and required options are checked, so "add --help" works
    // without a model or port.
    if (a.help || command == "help") {
        out << kUsage;
        return kExitOk;
    }
    const std::string path = plat::registryPath();
    if (command == "list" || command == "detect") {
        if (!a.operands.empty()) return usageError(err, command + " takes no arguments");
        return command == "list" ? list(path, out, err, release) : detect(out);
    }
    if (isAdd) return add(a, path, out, err);
    if (command == "remove") {
        if (a.operands.size() != 1) return usageError(err, "remove needs exactly one KEY");
        return remove(a.operands.front(), path, err);
    }
    return usageError(err, "unknown command \"" + command + "\"");
}

}  // namespace veltrix
