/*
 * Runs the AT commands of one received line and builds the reply. executeLine() takes the parsed
 * commands in order, and execute() passes each to a handler chosen by its prefix. The handlers
 * append information text to one shared string and return a result word: "OK" lets the next
 * command run, anything else ends the line. Settings changed by earlier commands of a line stay
 * changed when a later one fails. Commands that hand the input elsewhere (dial, display, restart)
 * set mode_ and return an empty result.
 */
#include <charconv>

#include "platform/sys/text.h"
#include "sim/modem.h"
#include "sim/profile_store.h"
#include "sim/status_memory.h"

// The command interpreter: each command of a line, its reply text and its final result.
namespace sim {

namespace {

constexpr std::uint64_t dropDelayMs = 50;

// A whole decimal number of at most maxDigits digits.
bool number(std::string_view text, std::size_t maxDigits, int& value) {
    // The length limit keeps the value far from overflowing an int. The range is still the
    // caller's to check, since from_chars takes a minus sign too.
    if (text.empty() || text.size() > maxDigits) return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // Without the end check "12a" would pass as 12. After a failure value may already have been
    // changed.
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Keeps the last two digits and pads with a zero: 7 gives "07", 123 gives "23".
std::string twoDigits(unsigned v) {
    const char text[3] = {static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10),
                          '\0'};
    return text;
}

}  // namespace

void Modem::executeLine(const std::string& line) {
    const CommandLine parsed = parseCommandLine(line);
    // A line that is not an AT command gets no reply, not even "ERROR", and is not counted.
    if (!parsed.isAt) return;
    ++commands_;
    std::string out;
    std::string final = "OK";
    for (const Command& cmd : parsed.commands) {
        // stalled_ latches at the first match, so a later matching command does not arm the stall
        // again. This comes before answer(), because the stall applies to this line's own reply.
        if (!stalled_ && !faults_.stallCommand.empty() &&
            plat::startsWithNoCase(cmd.text, faults_.stallCommand)) {
            stalled_ = true;
            stallLeft_ = faults_.stallAfterBytes;
        }
        // A refused command is never executed, so it changes no setting.
        final = faults_.refuses(cmd.text) ? "ERROR" : execute(cmd, out);
        if (final != "OK") break;
    }
    // The commands that were parsed run first. A syntax error turns a plain "OK" into "ERROR" but
    // leaves an empty or other final result as it is.
    if (final == "OK" && parsed.syntaxError) final = "ERROR";
    // An empty result means no result word now, and no filler either; text already in out, such as
    // a display row, is still sent.
    if (!final.empty()) {
        if (faults_.longReply) out += longReplyFiller();
        out += result(final);
    }
    answer(out);
    speakAfter(commands_);
    // Zero switches this off, as commands_ is at least 1 here.
    if (faults_.dropAfterCommands != 0 && commands_ == faults_.dropAfterCommands)
        // A moment after the reply, so that the host has it before the line goes.
        dropTimer_ =
            scheduler_.schedule(transmitter_.idleAtMs() + dropDelayMs, [this] { dropLine(); });
}

std::string Modem::execute(const Command& cmd, std::string& out) {
    switch (cmd.prefix) {
        case '&':
            return ampersand(cmd, out);
        case '+':
            return extended(cmd, out);
        case '!':
            return display(cmd, out);
        default:
            return basic(cmd, out);
    }
}

std::string Modem::basic(const Command& cmd, std::string& out) {
    const char c = cmd.name[0];
    const std::string& n = cmd.arg;
    // A missing digit counts as 0: "E" turns the echo off just as "E0" does.
    const bool zeroOrOne = n.empty() || n == "0" || n == "1";
    switch (c) {
        case 'E':
            if (!zeroOrOne) return "ERROR";
            active_.echo = n == "1";
            return "OK";
        case 'Q':
            if (!zeroOrOne) return "ERROR";
            active_.quiet = n == "1";
            return "OK";
        case 'V':
            if (!zeroOrOne) return "ERROR";
            active_.verbose = n == "1";
            return "OK";
        case 'L':
        case 'M':
        case 'X':
            return "OK";  // speaker and result-set choices: nothing to do here
        case 'H':
            if (!n.empty() && n != "0") return "ERROR";
            endCall();
            return "OK";
        case 'Z':
            endCall();
            // Restores the copy in memory without reading the state file. The &T and +ISP settings
            // are not part of the profile and survive.
            active_ = stored_;
            return "OK";
        case 'O':
            // Returning to a call needs one that is connected. Neither result is "OK", so the rest
            // of the line is not run.
            if (call_.state() != CallControl::State::connected) return "NO CARRIER";
            mode_ = Mode::online;
            return "CONNECT 64000";
        case 'D':
            if (call_.state() != CallControl::State::idle || dialledDigits(n).empty())
                return "ERROR";
            mode_ = Mode::dialing;
            call_.dial(n);
            return "";
        case 'I':
            if (n.empty() || n == "0")
                out += info("247");
            else if (n == "3")
                out += info(
                    "Veltrix Server Modem\r\nISDN Terminal Adapter with POTS port\r\nFirmware "
                    "2.14");
            else if (n == "8")
                out += info(
                    "Firmware 2.14 built 14 Nov 1997\r\nBoot block 1.02\r\nU interface: none "
                    "(S/T)");
            else if (n == "14")
                out += portState();
            else
                return "ERROR";
            return "OK";
        default:
            return "ERROR";
    }
}

std::string Modem::ampersand(const Command& cmd, std::string& out) {
    const std::string& n = cmd.arg;
    switch (cmd.name[0]) {
        case 'W':
            if (!n.empty() && n != "0") return "ERROR";
            // Saving comes first: if it fails, stored_ keeps the old profile and "ATZ" still
            // restores that. With no state file the profile is kept in memory alone.
            if (!config_.stateFile.empty() && !saveProfile(config_.stateFile, active_, stateError_))
                return "ERROR";
            stored_ = active_;
            return "OK";
        case 'F':
            // stored_ is untouched, so "ATZ" undoes this until "AT&W" is given.
            active_ = Profile{};
            return "OK";
        case 'V':
            out += info(listing());
            return "OK";
        case 'T':
            // Unlike E, Q and V, the digit is required here: a bare "&T" is an error.
            if (n != "0" && n != "9") return "ERROR";
            linkDiagnostics_ = n == "9";
            return "OK";
        case 'C':
        case 'D':
        case 'K':
        case 'S':
            return "OK";  // line signal choices: nothing to do here
        case 'Z': {
            int slot = 0;
            // Profile::number() indexes its array with slot - 4 unchecked, so the range must be
            // tested before any use; slot 8 would be one past the four entries.
            if (!number(n, 1, slot) || slot < 4 || slot > 7) return "ERROR";
            if (cmd.op == '?') {
                out += info(active_.number(slot));
                return "OK";
            }
            if (!isStoredNumber(cmd.value)) return "ERROR";
            active_.number(slot) = cmd.value;
            return "OK";
        }
        default:
            return "ERROR";
    }
}

std::string Modem::extended(const Command& cmd, std::string& out) {
    const std::string& name = cmd.name;
    if (name == "IH") return clockCommand(cmd, ModemClock::Field::hour, out);
    if (name == "IN") return clockCommand(cmd, ModemClock::Field::minute, out);
    if (name == "ID") return clockCommand(cmd, ModemClock::Field::day, out);
    if (name == "IM") return clockCommand(cmd, ModemClock::Field::month, out);
    int value = 0;
    if (name == "ISW") {
        if (cmd.op == '?') {
            out += info(std::to_string(active_.switchType));
            return "OK";
        }
        // Three digits are enough for the highest code, 128. A value such as 3 parses but has two
        // bits set and is refused.
        if (cmd.op != '=' || !number(cmd.value, 3, value) || !isSwitchType(value)) return "ERROR";
        active_.switchType = value;
        return "OK";
    }
    if (name == "ISP") {
        if (cmd.op == '?') {
            out += info(std::to_string(potsMode_));
            return "OK";
        }
        if (cmd.op != '=' || (cmd.value != "0" && cmd.value != "1")) return "ERROR";
        potsMode_ = cmd.value[0] - '0';
        return "OK";
    }
    if (name == "IZ") {
        if (cmd.op != '=' || cmd.value != "0") return "ERROR";
        endCall();
        // Set before restart(), so that the callback's return to command mode is the last change
        // whenever it runs. The callback also sends the "OK", outside executeLine().
        mode_ = Mode::restarting;
        isdn_.restart([this] {
            mode_ = Mode::command;
            answer(result("OK"));
        });
        return "";
    }
    return "ERROR";
}

std::string Modem::clockCommand(const Command& cmd, ModemClock::Field field, std::string& out) {
    if (!config_.hasClock) return "ERROR";
    if (cmd.op == '?') {
        const ClockSetting t = clock();
        const int v = field == ModemClock::Field::hour     ? t.hour
                      : field == ModemClock::Field::minute ? t.minute
                      : field == ModemClock::Field::day    ? t.day
                                                           : t.month;
        out += info(std::to_string(v));
        return "OK";
    }
    int value = 0;
    // The order matters: set() sees a value only after it has parsed, and changes nothing when it
    // is out of range.
    if (cmd.op != '=' || !number(cmd.value, 2, value) ||
        !clock_.set(field, value, scheduler_.nowMs()))
        return "ERROR";
    return "OK";
}

std::string Modem::display(const Command& cmd, std::string& out) {
    int bank = 0;
    if (cmd.arg.size() > 4) {
        // In "00E2B1" index 4 is the B and index 5 the bank digit.
        if (cmd.arg[5] != '0' && cmd.arg[5] != '1') return "ERROR";
        bank = cmd.arg[5] - '0';
    }
    unsigned address = 0;
    // Needs at least four characters in arg, which the parser has to ensure.
    std::from_chars(cmd.arg.data(), cmd.arg.data() + 4, address, 16);
    // Must precede displayRow(), or the row would show the flags and records of an earlier
    // display.
    refreshStatus();
    out += memory_.displayRow(static_cast<std::uint16_t>(address), bank);
    // The cast wraps the next row's address past FFFF round to the start of memory.
    displayNext_ = static_cast<std::uint16_t>(address + Memory::rowBytes);
    displayBank_ = bank;
    burst_.clear();
    burstRows_ = 0;
    mode_ = Mode::display;
    return "";
}

// The profile listing. The tags the utility looks for ("4=" .. "7=", "ISW=") must not occur
// before the active profile's numbers, so no register listing comes first.
std::string Modem::listing() const {
    // A listedCode of 0 or more replaces the profile's own switch type in the text; -1 lists the
    // real one.
    auto profile = [](const char* title, const Profile& p, bool withDiag, bool diag,
                      int listedCode) {
        std::string text = std::string(title) + "\r\n";
        text += std::string("E") + (p.echo ? "1" : "0") + " Q" + (p.quiet ? "1" : "0") + " V" +
                (p.verbose ? "1" : "0");
        if (withDiag) text += diag ? " &T9" : " &T0";
        text += "\r\n&Z4=" + p.number(4) + " &Z5=" + p.number(5) + "\r\n";
        text += "&Z6=" + p.number(6) + " &Z7=" + p.number(7) + "\r\n";
        // Three digits, zero-padded, as the device lists it.
        const std::string code = std::to_string(listedCode >= 0 ? listedCode : p.switchType);
        // 4 becomes "004" and 64 "064". The min() keeps the unsigned subtraction from wrapping
        // when a code has more than three digits.
        text += "+ISW=" + std::string(3 - std::min<std::size_t>(code.size(), 3), '0') + code;
        return text;
    };
    return profile("ACTIVE PROFILE:", active_, true, linkDiagnostics_, faults_.listedSwitchCode) +
           "\r\n\r\n" + profile("STORED PROFILE:", stored_, false, false, -1);
}

std::string Modem::portState() {
    if (!faults_.portStates.empty()) {
        // Each query uses up one scripted state until a single one is left, which then repeats: A,
        // B gives A, B, B. The copy is needed because erase() destroys the front element.
        std::string codes = faults_.portStates.front();
        if (faults_.portStates.size() > 1) faults_.portStates.erase(faults_.portStates.begin());
        return codes + "\r\n";
    }
    auto layer3 = [this](int i) { return isdn_.lineUp(i) ? "01" : "00"; };
    const auto l2 = [this](int i) {
        return twoDigits(static_cast<unsigned>(isdn_.line(i).layer2));
    };
    // Five fields: layer 1, then layer 2 and layer 3 of the first line, then the same of the
    // second.
    return twoDigits(static_cast<unsigned>(isdn_.layer1())) + " " + l2(0) + " " + layer3(0) + " " +
           l2(1) + " " + layer3(1) + "\r\n";
}

// The result holds references into this Modem and must not outlive it.
DeviceStatus Modem::status() const { return {config_, active_, isdn_, call_, linkDiagnostics_}; }

// The sim:: is needed, since the plain name would find this member instead of the free function.
std::array<std::uint8_t, 4> Modem::statusFlags() const { return sim::statusFlags(status()); }

void Modem::refreshStatus() {
    // When frozen, bytes a test wrote into memory stay and are displayed as they are.
    if (statusFrozen_) return;
    memory_.write(flagsAddress, 0, statusFlags());
    // Both records go to the same address, the line index choosing the bank.
    for (int line = 0; line < 2; ++line)
        memory_.write(Memory::bankBase, line, statusRecord(status(), line));
}

}  // namespace sim
