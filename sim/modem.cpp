#include "sim/modem.h"

#include <charconv>
#include <stdexcept>

#include "sim/profile_store.h"
#include "sim/status_memory.h"

namespace sim {

namespace {

constexpr std::size_t maxLineLength = 255;
// Hayes escape guard time: "+++" followed by this much silence also escapes.
constexpr std::uint64_t guardMs = 1000;
constexpr std::uint64_t dropDelayMs = 50;

ClockSetting startOf(const DeviceConfig& config) { return config.clockStartSet ? config.clockStart : ClockSetting{}; }

const DeviceConfig& checked(const DeviceConfig& config) {
    if (config.speed != 115200 && config.speed != 57600 && config.speed != 19200)
        throw std::invalid_argument("sim::DeviceConfig::speed must be 115200, 57600 or 19200");
    return config;
}

Profile initialProfile(const DeviceConfig& config, std::string& error) {
    Profile p;
    bool found = false;
    if (!config.stateFile.empty()) loadProfile(config.stateFile, p, found, error);
    return p;
}

// A whole decimal number of at most maxDigits digits.
bool number(std::string_view text, std::size_t maxDigits, int& value) {
    if (text.empty() || text.size() > maxDigits) return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

std::string twoDigits(unsigned v) {
    const char text[3] = {static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10), '\0'};
    return text;
}

int numericCode(const std::string& word) {
    if (word == "OK") return 0;
    if (word.starts_with("CONNECT")) return 1;
    if (word == "NO CARRIER") return 3;
    if (word == "BUSY") return 7;
    if (word == "NO ANSWER") return 8;
    return 4;  // ERROR
}

}  // namespace

Modem::Modem(DeviceConfig config, Scheduler& scheduler, Transcript& transcript)
    : config_(checked(config)),
      scheduler_(scheduler),
      transcript_(transcript),
      transmitter_(config_.speed, scheduler, transcript),
      stored_(initialProfile(config_, stateError_)),
      active_(stored_),
      clock_(startOf(config_), scheduler.nowMs()),
      isdn_(config_, active_, scheduler),
      call_(config_, active_, isdn_, scheduler, [this](const std::string& word) {
          const bool connected = call_.state() == CallControl::State::connected;
          mode_ = connected ? Mode::online : Mode::command;
          pluses_ = 0;
          answer(result(word));
          if (connected && faults_.farEndHangUpMs != 0)
              farEndTimer_ = scheduler_.schedule(transmitter_.idleAtMs() + faults_.farEndHangUpMs, [this] {
                  if (call_.state() != CallControl::State::connected) return;
                  endCall();
                  answer(result("NO CARRIER"));
              });
      }) {
    writeFrameBuffers(memory_);
    isdn_.powerUp(config_.coldStart);
}

Modem::~Modem() {
    scheduler_.cancel(guardTimer_);
    scheduler_.cancel(dropTimer_);
    scheduler_.cancel(farEndTimer_);
    scheduler_.cancel(noiseTimer_);
}

// ---- Transport ----

void Modem::connect(Wire* wire) {
    if (wire == nullptr) {
        endCall();
        transmitter_.discard();
    }
    wire_ = wire;
    transmitter_.connect(wire);
    if (wire != nullptr) speakAfter(0);
}

void Modem::setHostLine(std::uint32_t baud, std::uint8_t byteSize, std::uint8_t parity, std::uint8_t stopBits) {
    if (hostBaud_ != 0 && baud != hostBaud_ && faults_.speedChangeNoise != 0 && wire_ != nullptr) {
        // The host's receiver picks it up as the rate changes; it is on the line before anything
        // the device sends from now on. Delivered from the scheduler, not inside the host's call.
        scheduler_.cancel(noiseTimer_);
        noiseTimer_ = scheduler_.schedule(scheduler_.nowMs(), [this, baud] {
            const std::string noise = lineNoise(faults_.speedChangeNoise);
            transcript_.record(scheduler_.nowMs(), Direction::sent, baud, noise);
            if (wire_ != nullptr) wire_->transmit(noise);
        });
    }
    hostBaud_ = baud;
    const bool speedMatches =
        config_.autobaud ? baud == 115200 || baud == 57600 || baud == 19200 : baud == config_.speed;
    hostMatches_ = speedMatches && byteSize == 8 && parity == 0 && stopBits == 0;
    if (config_.autobaud && speedMatches) transmitter_.setSpeed(baud);
    transmitter_.setHostLine(hostMatches_, baud);
}

void Modem::receive(std::string_view bytes) {
    transcript_.record(scheduler_.nowMs(), Direction::received, hostBaud_, bytes);
    if (faults_.silent) return;
    if (!hostMatches_) {
        // Garbage to the device's receiver: never a command; echoed as the noise it heard.
        if (active_.echo && mode_ == Mode::command) {
            const std::uint64_t heard = std::uint64_t{bytes.size()} * transmitterSpeed() / std::max(hostBaud_, 1u);
            transmitter_.send(lineNoise(std::max<std::uint64_t>(heard, 1)), scheduler_.nowMs());
        }
        return;
    }
    for (char c : bytes) {
        switch (mode_) {
            case Mode::command: commandByte(c); break;
            case Mode::display: displayByte(c); break;
            case Mode::dialing: dialingByte(c); break;
            case Mode::online: onlineByte(c); break;
            case Mode::restarting: break;  // busy with the interface: input is not read
        }
    }
}

void Modem::dropLine() {
    endCall();
    transmitter_.discard();
    if (wire_ != nullptr) wire_->hangUp();
}

void Modem::endCall() {
    call_.hangUp();
    scheduler_.cancel(guardTimer_);
    scheduler_.cancel(farEndTimer_);
    if (mode_ != Mode::restarting) mode_ = Mode::command;
    line_.clear();
}

// ---- Input by mode ----

void Modem::commandByte(char c) {
    if (active_.echo) transmitter_.send(std::string(1, c), scheduler_.nowMs());
    if (c == '\n') return;
    if (c == '\b' || c == 0x7F) {
        if (!line_.empty()) line_.pop_back();
        return;
    }
    if (c != '\r') {
        // An overlong line is cut; what stays is still answered (usually with "ERROR").
        if (line_.size() < maxLineLength) line_ += c;
        return;
    }
    std::string line;
    line.swap(line_);
    executeLine(line);
}

void Modem::displayByte(char c) {
    if (c == '\n') return;
    if (c == '\r') {
        refreshStatus();
        burst_ += memory_.displayRow(displayNext_, displayBank_);
        displayNext_ = static_cast<std::uint16_t>(displayNext_ + Memory::rowBytes);
        if (++burstRows_ >= faults_.displayBurst) sendBurst("");
        return;
    }
    mode_ = Mode::command;
    sendBurst(result("OK"));
}

void Modem::sendBurst(const std::string& after) {
    std::string text;
    text.swap(burst_);
    burstRows_ = 0;
    answer(text + after);
}

void Modem::dialingByte(char c) {
    if (c == '\n') return;
    // Any key aborts a call being dialled.
    call_.abort();
    mode_ = Mode::command;
    answer(result("NO CARRIER"));
}

void Modem::onlineByte(char c) {
    scheduler_.cancel(guardTimer_);
    if (c == '+') {
        if (++pluses_ == 3) guardTimer_ = scheduler_.schedule(scheduler_.nowMs() + guardMs, [this] { escape(); });
        return;
    }
    if (pluses_ == 3 && c == '\r') {
        escape();
        return;
    }
    pluses_ = 0;  // data for the far end; nobody listens there
}

void Modem::escape() {
    pluses_ = 0;
    mode_ = Mode::command;
    answer(result("OK"));
}

// ---- Command lines ----

void Modem::executeLine(const std::string& line) {
    const CommandLine parsed = parseCommandLine(line);
    if (!parsed.isAt) return;
    ++commands_;
    std::string out;
    std::string final = "OK";
    for (const Command& cmd : parsed.commands) {
        final = faults_.refuses(cmd.text) ? "ERROR" : execute(cmd, out);
        if (final != "OK") break;
    }
    if (final == "OK" && parsed.syntaxError) final = "ERROR";
    if (!final.empty()) {
        if (faults_.longReply) out += longReplyFiller();
        out += result(final);
    }
    answer(out);
    speakAfter(commands_);
    if (faults_.dropAfterCommands != 0 && commands_ == faults_.dropAfterCommands)
        // A moment after the reply, so that the host has it before the line goes.
        dropTimer_ = scheduler_.schedule(transmitter_.idleAtMs() + dropDelayMs, [this] { dropLine(); });
}

std::string Modem::execute(const Command& cmd, std::string& out) {
    switch (cmd.prefix) {
        case '&': return ampersand(cmd, out);
        case '+': return extended(cmd, out);
        case '!': return display(cmd, out);
        default: return basic(cmd, out);
    }
}

std::string Modem::basic(const Command& cmd, std::string& out) {
    const char c = cmd.name[0];
    const std::string& n = cmd.arg;
    const bool zeroOrOne = n.empty() || n == "0" || n == "1";
    switch (c) {
        case 'E': if (!zeroOrOne) return "ERROR"; active_.echo = n == "1"; return "OK";
        case 'Q': if (!zeroOrOne) return "ERROR"; active_.quiet = n == "1"; return "OK";
        case 'V': if (!zeroOrOne) return "ERROR"; active_.verbose = n == "1"; return "OK";
        case 'L': case 'M': case 'X': return "OK";  // speaker and result-set choices: nothing to do here
        case 'H':
            if (!n.empty() && n != "0") return "ERROR";
            endCall();
            return "OK";
        case 'Z':
            endCall();
            active_ = stored_;
            return "OK";
        case 'O':
            if (call_.state() != CallControl::State::connected) return "NO CARRIER";
            mode_ = Mode::online;
            return "CONNECT 64000";
        case 'D':
            if (call_.state() != CallControl::State::idle || dialledDigits(n).empty()) return "ERROR";
            mode_ = Mode::dialing;
            call_.dial(n);
            return "";
        case 'I':
            if (n.empty() || n == "0") out += info("247");
            else if (n == "3") out += info("Veltrix Server Modem\r\nISDN Terminal Adapter with POTS port\r\nFirmware 2.14");
            else if (n == "8") out += info("Firmware 2.14 built 14 Nov 1997\r\nBoot block 1.02\r\nU interface: none (S/T)");
            else if (n == "14") out += portState();
            else return "ERROR";
            return "OK";
        default: return "ERROR";
    }
}

std::string Modem::ampersand(const Command& cmd, std::string& out) {
    const std::string& n = cmd.arg;
    switch (cmd.name[0]) {
        case 'W':
            if (!n.empty() && n != "0") return "ERROR";
            if (!config_.stateFile.empty() && !saveProfile(config_.stateFile, active_, stateError_)) return "ERROR";
            stored_ = active_;
            return "OK";
        case 'F': active_ = Profile{}; return "OK";
        case 'V': out += info(listing()); return "OK";
        case 'T':
            if (n != "0" && n != "9") return "ERROR";
            linkDiagnostics_ = n == "9";
            return "OK";
        case 'C': case 'D': case 'K': case 'S': return "OK";  // line signal choices: nothing to do here
        case 'Z': {
            int slot = 0;
            if (!number(n, 1, slot) || slot < 4 || slot > 7) return "ERROR";
            if (cmd.op == '?') {
                out += info(active_.number(slot));
                return "OK";
            }
            if (!isStoredNumber(cmd.value)) return "ERROR";
            active_.number(slot) = cmd.value;
            return "OK";
        }
        default: return "ERROR";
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
    if (cmd.op != '=' || !number(cmd.value, 2, value) || !clock_.set(field, value, scheduler_.nowMs())) return "ERROR";
    return "OK";
}

std::string Modem::display(const Command& cmd, std::string& out) {
    int bank = 0;
    if (cmd.arg.size() > 4) {
        if (cmd.arg[5] != '0' && cmd.arg[5] != '1') return "ERROR";
        bank = cmd.arg[5] - '0';
    }
    unsigned address = 0;
    std::from_chars(cmd.arg.data(), cmd.arg.data() + 4, address, 16);
    refreshStatus();
    out += memory_.displayRow(static_cast<std::uint16_t>(address), bank);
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
    auto profile = [](const char* title, const Profile& p, bool withDiag, bool diag) {
        std::string text = std::string(title) + "\r\n";
        text += std::string("E") + (p.echo ? "1" : "0") + " Q" + (p.quiet ? "1" : "0") + " V" + (p.verbose ? "1" : "0");
        if (withDiag) text += diag ? " &T9" : " &T0";
        text += "\r\n&Z4=" + p.number(4) + " &Z5=" + p.number(5) + "\r\n";
        text += "&Z6=" + p.number(6) + " &Z7=" + p.number(7) + "\r\n";
        // Three digits, zero-padded, as the device lists it.
        const std::string code = std::to_string(p.switchType);
        text += "+ISW=" + std::string(3 - std::min<std::size_t>(code.size(), 3), '0') + code;
        return text;
    };
    return profile("ACTIVE PROFILE:", active_, true, linkDiagnostics_) + "\r\n\r\n" +
           profile("STORED PROFILE:", stored_, false, false);
}

std::string Modem::portState() {
    if (!faults_.portStates.empty()) {
        std::string codes = faults_.portStates.front();
        if (faults_.portStates.size() > 1) faults_.portStates.erase(faults_.portStates.begin());
        return codes + "\r\n";
    }
    auto layer3 = [this](int i) { return isdn_.lineUp(i) ? "01" : "00"; };
    const auto l2 = [this](int i) { return twoDigits(static_cast<unsigned>(isdn_.line(i).layer2)); };
    return twoDigits(static_cast<unsigned>(isdn_.layer1())) + " " + l2(0) + " " + layer3(0) + " " + l2(1) + " " +
           layer3(1) + "\r\n";
}

DeviceStatus Modem::status() const { return {config_, active_, isdn_, call_, linkDiagnostics_}; }

std::array<std::uint8_t, 4> Modem::statusFlags() const { return sim::statusFlags(status()); }

void Modem::refreshStatus() {
    if (statusFrozen_) return;
    memory_.write(flagsAddress, 0, statusFlags());
    for (int line = 0; line < 2; ++line) memory_.write(Memory::bankBase, line, statusRecord(status(), line));
}

// ---- Replies ----

void Modem::answer(std::string text) {
    if (text.empty() || faults_.silent) return;
    text = replyNoise(faults_) + text;
    if (faults_.nulInside) text.insert(text.size() / 2, 1, '\0');
    std::string tail;
    if (faults_.tailBytes != 0 && text.size() > faults_.tailBytes) {
        tail = text.substr(text.size() - faults_.tailBytes);
        text.resize(text.size() - faults_.tailBytes);
    }
    const std::uint64_t at = scheduler_.nowMs() + config_.responseMs + faults_.replyDelayMs;
    const std::size_t chunk = faults_.chunkSize == 0 ? text.size() : faults_.chunkSize;
    for (std::size_t i = 0; i * chunk < text.size(); ++i)
        transmitter_.send(text.substr(i * chunk, chunk), at + i * faults_.chunkGapMs);
    if (!tail.empty()) transmitter_.send(std::move(tail), transmitter_.idleAtMs() + faults_.tailDelayMs);
}

void Modem::sendUnsolicited(Unsolicited::Kind kind, std::uint64_t notBeforeMs) {
    switch (kind) {
        case Unsolicited::Kind::ring: transmitter_.send(result("RING"), notBeforeMs); break;
        case Unsolicited::Kind::noCarrier: transmitter_.send(result("NO CARRIER"), notBeforeMs); break;
        case Unsolicited::Kind::banner:
            transmitter_.send("\r\nVeltrix Server Modem\r\nFirmware 2.14\r\n", notBeforeMs);
            break;
        case Unsolicited::Kind::lineBreak: transmitter_.send(std::string(1, '\0'), notBeforeMs); break;
    }
}

void Modem::speakAfter(std::uint32_t command) {
    for (const Unsolicited& u : faults_.unsolicited)
        if (u.afterCommand == command) sendUnsolicited(u.kind, transmitter_.idleAtMs() + u.delayMs);
}

std::string Modem::info(const std::string& text) const {
    return active_.verbose ? "\r\n" + text + "\r\n" : text + "\r\n";
}

std::string Modem::result(const std::string& word) const {
    if (active_.quiet) return "";
    return active_.verbose ? "\r\n" + word + "\r\n" : std::to_string(numericCode(word)) + "\r";
}

}  // namespace sim
