/*
 * Turns the program's arguments into a SimOptions. parseOptions() lets getopt_long split the words
 * and passes each option with its value to takeValue(), which fills the configuration and sends
 * the fault settings through applyFault() and its helpers. The helpers return only true or false;
 * the message is made in takeValue() or, for words getopt_long refuses, in complaint(). The first
 * error ends the parse, and the options may then be partly filled, so they are for use only when
 * the result is not an error.
 */
#include "sim/sim_options.h"

#include <getopt.h>

#include <charconv>

#include "platform/sys/argument_vector.h"

namespace sim {

namespace {

bool unsignedValue(const std::string& text, std::uint32_t& value) {
    if (text.empty()) return false;
    // from_chars takes no sign or blank for an unsigned type and reports a value above 4294967295
    // as an error. The pointer test refuses trailing text such as "10ms".
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool sizeValue(const std::string& text, std::size_t& value) {
    // Read through 32 bits, so a size has the same upper limit as the other numbers, whatever the
    // width of size_t.
    std::uint32_t v = 0;
    if (!unsignedValue(text, v)) return false;
    value = v;
    return true;
}

// "N" or "N:MS", N above zero unless zeroAllowed; ms stays as it is without ":MS".
template <typename Count>
bool countAndMs(const std::string& value, Count& count, std::uint32_t& ms,
                bool zeroAllowed = false) {
    // "8:20" gives count 8 and ms 20, and "8" gives count 8 with ms unchanged. "8:" is refused,
    // because the empty text behind the colon is not a number.
    const std::size_t colon = value.find(':');
    std::uint32_t n = 0;
    if (!unsignedValue(value.substr(0, colon), n) || (n == 0 && !zeroAllowed)) return false;
    count = n;
    return colon == std::string::npos || unsignedValue(value.substr(colon + 1), ms);
}

bool unsolicitedFault(const std::string& name, const std::string& value, Faults& f) {
    static const struct {
        const char* name;
        Unsolicited::Kind kind;
    } kinds[] = {{"ring", Unsolicited::Kind::ring},
                 {"no-carrier", Unsolicited::Kind::noCarrier},
                 {"banner", Unsolicited::Kind::banner},
                 {"break", Unsolicited::Kind::lineBreak}};
    for (const auto& k : kinds) {
        if (name != k.name) continue;
        Unsolicited u{k.kind, 0, 0};
        // Zero is allowed here, unlike for the other counts: it stands for the moment a client
        // opens the line. "ring=3:500" asks for a RING 500 ms after the reply to the third command
        // line.
        if (!countAndMs(value, u.afterCommand, u.delayMs, true)) return false;
        // Added to a list, so the same kind may be given several times with different positions.
        f.unsolicited.push_back(u);
        return true;
    }
    return false;
}

// "CMD:N:MS": hold the output for MS once N bytes of the reply to CMD went out.
bool stallFault(const std::string& value, Faults& f) {
    const std::size_t first = value.find(':');
    // Without a first colon the second search is skipped, and the test below refuses the value, as
    // it does an empty command.
    const std::size_t second = first == std::string::npos ? first : value.find(':', first + 1);
    if (first == 0 || second == std::string::npos) return false;
    std::uint32_t ms = 0;
    // "I3:20:500" holds the output for 500 ms after 20 bytes of the reply to I3. N may be 0, which
    // stalls before the first byte, but a stall of 0 ms is refused.
    if (!sizeValue(value.substr(first + 1, second - first - 1), f.stallAfterBytes) ||
        !unsignedValue(value.substr(second + 1), ms) || ms == 0)
        return false;
    // There is one stall setting, so a later stall fault replaces an earlier one.
    f.stallCommand = value.substr(0, first);
    f.stallMs = ms;
    return true;
}

// One --fault; the forms are listed in usage().
bool applyFault(const std::string& fault, Faults& f) {
    // Split at the first "=", so that "error=+ISW=" gives the command text "+ISW=".
    const std::size_t eq = fault.find('=');
    const std::string name = fault.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : fault.substr(eq + 1);
    const bool hasValue = eq != std::string::npos;
    // The faults without a value are settled here. Given a value, as in "silent=1", they match
    // none of the names below and are refused.
    if (!hasValue) {
        if (name == "silent") return f.silent = true;
        if (name == "long") return f.longReply = true;
        if (name == "nul-inside") return f.nulInside = true;
        return false;
    }
    if (name == "error" && !value.empty()) {
        // Repeated error faults add up, whereas for the numeric faults below the last value wins.
        f.errorCommands.push_back(value);
        return true;
    }
    // Zero is refused here and for most of the counts below, since a fault that does nothing is
    // more likely a mistyped value.
    if (name == "garbage") return sizeValue(value, f.garbageBytes) && f.garbageBytes > 0;
    if (name == "nul") return sizeValue(value, f.nulBytes) && f.nulBytes > 0;
    if (name == "drop-after")
        return unsignedValue(value, f.dropAfterCommands) && f.dropAfterCommands > 0;
    // A delay of 0 is accepted, so a later "delay=0" takes back an earlier delay.
    if (name == "delay") return unsignedValue(value, f.replyDelayMs);
    if (name == "chunks") return countAndMs(value, f.chunkSize, f.chunkGapMs);
    if (name == "tail") return countAndMs(value, f.tailBytes, f.tailDelayMs);
    if (name == "late-line-end")
        return unsignedValue(value, f.lateLineEndMs) && f.lateLineEndMs > 0;
    if (name == "stall") return stallFault(value, f);
    if (name == "burst") return sizeValue(value, f.displayBurst) && f.displayBurst > 0;
    if (name == "speed-noise")
        return sizeValue(value, f.speedChangeNoise) && f.speedChangeNoise > 0;
    if (name == "hang-up") return unsignedValue(value, f.farEndHangUpMs) && f.farEndHangUpMs > 0;
    // What is left must be one of the unsolicited messages; an unknown name fails there.
    return unsolicitedFault(name, value, f);
}

// Five two-character codes separated by single blanks, as "ATI14" gives them.
bool portStateCodes(const std::string& codes) {
    // Five codes of two characters and four blanks make 14.
    if (codes.size() != 14) return false;
    // The blanks must stand at positions 2, 5, 8 and 11 and nowhere else; the other positions take
    // visible characters only.
    for (std::size_t i = 0; i < codes.size(); ++i)
        if ((i % 3 == 2) != (codes[i] == ' ') || (i % 3 != 2 && (codes[i] < '!' || codes[i] > '~')))
            return false;
    return true;
}

// The values start above the range of a character, so that they cannot clash with 'h', 'V', '?' or
// ':', which getopt_long returns as well.
enum : int {
    kLink = 256,
    kState,
    kTranscript,
    kSpeed,
    kPotsNumber,
    kAutobaud,
    kNoClock,
    kNoLine1,
    kNoLine2,
    kNoNetwork,
    kWrongSpid,
    kColdStart,
    kNoStdin,
    kFault,
    kPortState,
};

// With a null flag pointer getopt_long returns the last member of the row, which takeValue()
// switches on. A new option needs a code above, a row here, a case in takeValue() and its text in
// usage(). The row of zeros marks the end of the table.
const option kLongOptions[] = {
    {"link", required_argument, nullptr, kLink},
    {"state", required_argument, nullptr, kState},
    {"transcript", required_argument, nullptr, kTranscript},
    {"speed", required_argument, nullptr, kSpeed},
    {"pots-number", required_argument, nullptr, kPotsNumber},
    {"autobaud", no_argument, nullptr, kAutobaud},
    {"no-clock", no_argument, nullptr, kNoClock},
    {"no-line1", no_argument, nullptr, kNoLine1},
    {"no-line2", no_argument, nullptr, kNoLine2},
    {"no-network", no_argument, nullptr, kNoNetwork},
    {"wrong-spid", no_argument, nullptr, kWrongSpid},
    {"cold-start", no_argument, nullptr, kColdStart},
    {"no-stdin", no_argument, nullptr, kNoStdin},
    {"fault", required_argument, nullptr, kFault},
    {"port-state", required_argument, nullptr, kPortState},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// Takes one option's value into o; false with error set when it is not one the option takes.
bool takeValue(int code, const std::string& v, SimOptions& o, std::string& error) {
    switch (code) {
        case kLink:
            o.link = v;
            return true;
        case kState:
            o.config.stateFile = v;
            return true;
        case kTranscript:
            o.transcriptPath = v;
            return true;
        case kSpeed:
            // Compared as text, so only these exact spellings pass and the conversion below cannot
            // fail.
            if (v != "115200" && v != "57600" && v != "19200") {
                error = "--speed must be 115200, 57600 or 19200";
                return false;
            }
            // --speed and --autobaud set the same flag, and the later one on the command line
            // wins. After "--speed 19200 --autobaud" the device follows the client again.
            o.config.autobaud = false;
            return unsignedValue(v, o.config.speed);
        case kPotsNumber:
            // The number stays text, so leading zeros are kept.
            if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) {
                error = "--pots-number must be digits";
                return false;
            }
            o.config.potsNumber = v;
            return true;
        case kFault:
            if (applyFault(v, o.faults)) return true;
            error = "unknown or malformed fault '" + v + "'";
            return false;
        case kPortState:
            if (portStateCodes(v)) {
                // The order of the options is the order in which the queries get their answers.
                o.faults.portStates.push_back(v);
                return true;
            }
            error =
                "--port-state takes five two-character codes separated by blanks, as '01 04 01 04 "
                "01'";
            return false;
        case kAutobaud:
            o.config.autobaud = true;
            return true;
        case kNoClock:
            o.config.hasClock = false;
            return true;
        case kNoLine1:
            o.config.linePresent[0] = false;
            return true;
        case kNoLine2:
            o.config.linePresent[1] = false;
            return true;
        case kNoNetwork:
            o.config.network = false;
            return true;
        case kWrongSpid:
            o.config.wrongSpid = true;
            return true;
        case kColdStart:
            o.config.coldStart = true;
            return true;
        case kNoStdin:
            o.watchStdin = false;
            return true;
        default:
            return false;
    }
}

// What getopt_long stopped at, in words (c is '?' or ':', arg the word it was reading).
std::string complaint(int c, const std::string& arg) {
    // Cuts off the value, so "--no-clock=1" is reported under the name "--no-clock".
    const std::string name = arg.substr(0, arg.find('='));
    // A colon is returned instead of '?' for a missing value because the option string has a colon
    // at its front.
    if (c == ':') return "option '" + name + "' needs a value";
    // getopt_long leaves the option's code in optopt when a long option got a value it does not
    // take, and 0 when it does not know the long option.
    if (optopt != 0 && arg.starts_with("--")) return "option '" + name + "' takes no value";
    if (arg.starts_with("--") || optopt == 0) return "unknown option '" + name + "'";
    // For a short option optopt holds the character itself. It has to be named from there, since
    // the word may hold several, as in "-hx".
    return std::string("unknown option '-") + static_cast<char>(optopt) + "'";
}

}  // namespace

// Expects error to be empty on entry, because its content decides whether the parse has failed.
Parsed parseOptions(const std::vector<std::string>& args, SimOptions& o, std::string& error) {
    plat::ArgumentVector line("veltrix-sim", args);

    // getopt_long keeps its state in globals: start afresh, print nothing itself (":"), and stop
    // at the first word that is not an option ("+").
    optind = 0;
    // Keeps getopt_long from printing its own messages; complaint() words them instead.
    opterr = 0;
    Parsed parsed = Parsed::run;
    for (;;) {
        // Remembers the word about to be read, since optind may have moved past it when an error
        // is reported. The 0 that asks for a fresh start stands for word 1, the first after the
        // program name.
        const int before = optind == 0 ? 1 : optind;
        const int c = ::getopt_long(line.argc(), line.argv(), "+:hV", kLongOptions, nullptr);
        if (c == -1) break;
        if (c == 'h' || c == 'V') {
            // The loop goes on after a help or version request, so a wrong option behind it is
            // still an error. If both are given, the later one counts.
            parsed = c == 'h' ? Parsed::help : Parsed::version;
            continue;
        }
        if (c == '?' || c == ':') {
            error = complaint(c, line.word(before));
            break;
        }
        // optarg is null for an option without a value, and a string must not be built from a null
        // pointer.
        if (!takeValue(c, optarg == nullptr ? std::string() : std::string(optarg), o, error)) break;
    }
    // With "+" the parse stops at the first plain word, so optind still points at it here. These
    // checks run only without an earlier error, so that the first message is the one shown.
    if (error.empty() && optind < line.argc())
        error = "unexpected argument '" + line.word(optind) + "'";
    // An empty path counts as missing, and a request for help or the version needs no link.
    if (error.empty() && parsed == Parsed::run && o.link.empty()) error = "--link PATH is required";
    if (!error.empty()) {
        error += "; try 'veltrix-sim --help'";
        return Parsed::error;
    }
    return parsed;
}

// The text is written by hand and not made from kLongOptions or the fault names. The defaults, the
// accepted speeds, the fault forms and the exit statuses in it must be changed here whenever the
// code behind them changes.
std::string usage() {
    return "Usage: veltrix-sim --link PATH [options]\n"
           "\n"
           "Serves a simulated Veltrix Server Modem on a pseudo-terminal; PATH becomes a symbolic "
           "link\n"
           "to it. It runs until SIGTERM, SIGINT or SIGHUP, or until stdin is closed when stdin is "
           "a\n"
           "pipe or a socket (a terminal, /dev/null or a file on stdin is not watched). SIGUSR1 "
           "drops\n"
           "the line; a new pseudo-terminal is linked at PATH a second later.\n"
           "\n"
           "An option's value follows as the next word or after \"=\"; options may be "
           "abbreviated.\n"
           "  --link PATH          the symbolic link to create (an existing one there is "
           "replaced)\n"
           "  --state FILE         keep the stored profile (AT&W) in FILE across runs\n"
           "  --transcript FILE    write every byte received and sent, with its time, to FILE\n"
           "                       (a new file each run: what stood at FILE is replaced)\n"
           "  --speed N            a device fixed at N bit/s: 115200, 57600 or 19200; at any "
           "other\n"
           "                       speed of the client the line carries noise\n"
           "  --autobaud           follow the client's speed, 115200, 57600 or 19200 (the "
           "default)\n"
           "  --pots-number N      the number of the device's analogue port (default 5551236)\n"
           "  --no-clock           a model without the clock: clock commands answer ERROR\n"
           "  --no-line1           line 1 is missing\n"
           "  --no-line2           line 2 is missing\n"
           "  --no-network         no ISDN network: layer 1 never activates\n"
           "  --wrong-spid         the network refuses the SPIDs\n"
           "  --cold-start         power on with the lines down; they come up over a few seconds\n"
           "  --port-state CODES   ATI14 answers CODES (as '01 04 01 04 01'); repeated, one per\n"
           "                       query in turn, the last one from then on\n"
           "  --no-stdin           do not watch stdin at all\n"
           "  --fault F            misbehave as a real line does (repeatable):\n"
           "        silent             answer nothing\n"
           "        error=CMD          answer ERROR to commands beginning with CMD (as typed after "
           "AT)\n"
           "        garbage=N          N bytes of noise ahead of every reply\n"
           "        nul=N              N NUL bytes ahead of every reply\n"
           "        nul-inside         one NUL byte in the middle of every reply\n"
           "        chunks=SIZE[:MS]   replies in packets of SIZE bytes, MS apart\n"
           "        tail=N[:MS]        the last N bytes of every reply MS after the rest\n"
           "        late-line-end=MS   the CR LF that ends a reply MS after the rest\n"
           "        stall=CMD:N:MS     once N bytes of the reply to CMD went out, no output\n"
           "                           for MS (once per opening of the link)\n"
           "        burst=N            a memory display's rows N at a time\n"
           "        long               replies padded to more than 8 KiB\n"
           "        delay=MS           every reply MS later\n"
           "        speed-noise=N      N bytes of noise when the client changes its speed\n"
           "        ring=N[:MS]        RING after the reply to the Nth command line, MS later\n"
           "        no-carrier=N[:MS]  NO CARRIER likewise\n"
           "        banner=N[:MS]      the power-up banner likewise\n"
           "        break=N[:MS]       a NUL byte alone likewise (a break on the line)\n"
           "                           (N = 0: when a client opens the line)\n"
           "        hang-up=MS         the far end hangs up a connected call MS after CONNECT\n"
           "        drop-after=N       drop the line after the reply to the Nth command line\n"
           "  -h, --help           show this text\n"
           "  -V, --version        show the version and exit\n"
           "\n"
           "Exit status: 0 after a signal or the end of stdin, 1 when the pseudo-terminal, the "
           "link or\n"
           "the transcript cannot be made, 2 for a wrong argument.\n";
}

}  // namespace sim
