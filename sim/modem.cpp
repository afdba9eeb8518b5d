/*
 * Turns the host's bytes into modem behaviour and queues the replies with their faults applied.
 * receive() gives each byte to the handler for the current mode, which may change the mode, run a
 * command line or reply. Replies pass through answer(), which shapes them, and send(), which may
 * hold them back, to the transmitter; echo enters at send(), and unsolicited texts go to the
 * transmitter directly. Delayed actions run from the scheduler and share the mode and timer ids
 * with the handlers.
 */
#include "sim/modem.h"

#include <stdexcept>

#include "sim/profile_store.h"

namespace sim {

namespace {

constexpr std::size_t maxLineLength = 255;
// Hayes escape guard time: "+++" followed by this much silence also escapes.
constexpr std::uint64_t guardMs = 1000;

ClockSetting startOf(const DeviceConfig& config) {
    return config.clockStartSet ? config.clockStart : ClockSetting{};
}

// Runs in the first member initialiser, so a bad speed throws before the transmitter is built with
// it.
const DeviceConfig& checked(const DeviceConfig& config) {
    if (config.speed != 115200 && config.speed != 57600 && config.speed != 19200)
        throw std::invalid_argument("sim::DeviceConfig::speed must be 115200, 57600 or 19200");
    return config;
}

// With no state file named, nothing is loaded and error stays empty.
Profile initialProfile(const DeviceConfig& config, std::string& error) {
    Profile p;
    bool found = false;
    if (!config.stateFile.empty()) loadProfile(config.stateFile, p, found, error);
    return p;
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
          // Every call result lands here: only a connected call goes online, any other outcome
          // returns to command mode. The mode is set before the reply is queued.
          const bool connected = call_.state() == CallControl::State::connected;
          mode_ = connected ? Mode::online : Mode::command;
          pluses_ = 0;
          answer(result(word));
          // Counted from the end of the queued output, so the far end hangs up only after the
          // connect result has gone out.
          if (connected && faults_.farEndHangUpMs != 0)
              farEndTimer_ =
                  scheduler_.schedule(transmitter_.idleAtMs() + faults_.farEndHangUpMs, [this] {
                      if (call_.state() != CallControl::State::connected) return;
                      endCall();
                      answer(result("NO CARRIER"));
                  });
      }) {
    writeFrameBuffers(memory_);
    isdn_.powerUp(config_.coldStart);
}

// These callbacks capture this, so none may stay scheduled once the object is gone.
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
    // A stall comes once per opening, and one not reached goes with it.
    stalled_ = false;
    stallLeft_.reset();
    transmitter_.connect(wire);
    // Last, because these texts are meant for the wire just connected.
    if (wire != nullptr) speakAfter(0);
}

void Modem::setHostLine(std::uint32_t baud, std::uint8_t byteSize, std::uint8_t parity,
                        std::uint8_t stopBits) {
    // The first setting after construction has no earlier rate to change from and makes no noise.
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
    // With autobaud any of the three speeds matches, whatever config_.speed says; 38400, for
    // example, matches in neither case. Parity 0 and stopBits 0 stand for no parity and one stop
    // bit.
    const bool speedMatches =
        config_.autobaud ? baud == 115200 || baud == 57600 || baud == 19200 : baud == config_.speed;
    hostMatches_ = speedMatches && byteSize == 8 && parity == 0 && stopBits == 0;
    if (config_.autobaud && speedMatches) transmitter_.setSpeed(baud);
    transmitter_.setHostLine(hostMatches_, baud);
}

void Modem::receive(std::string_view bytes) {
    // Recorded before the checks, so the transcript also shows input the device ignores.
    transcript_.record(scheduler_.nowMs(), Direction::received, hostBaud_, bytes);
    if (faults_.silent) return;
    if (!hostMatches_) {
        // Garbage to the device's receiver: never a command; echoed as the noise it heard.
        if (active_.echo && mode_ == Mode::command) {
            // The device samples at its own speed: 10 bytes sent at 19200 are heard by a 115200
            // device as 60. In the other direction the division can give 0, hence the minimum of
            // one. The divisor is kept above 0 for input that comes before any setHostLine().
            const std::uint64_t heard =
                std::uint64_t{bytes.size()} * transmitterSpeed() / std::max(hostBaud_, 1u);
            transmitter_.send(lineNoise(std::max<std::uint64_t>(heard, 1)), scheduler_.nowMs());
        }
        return;
    }
    for (char c : bytes) {
        // Looked up for each byte, because a byte can change the mode for the rest of the same
        // write.
        switch (mode_) {
            case Mode::command:
                commandByte(c);
                break;
            case Mode::display:
                displayByte(c);
                break;
            case Mode::dialing:
                dialingByte(c);
                break;
            case Mode::online:
                onlineByte(c);
                break;
            case Mode::restarting:
                break;  // busy with the interface: input is not read
        }
    }
}

void Modem::dropLine() {
    endCall();
    transmitter_.discard();
    if (wire_ != nullptr) wire_->hangUp();
}

// Sends no result; callers that owe the host one queue it themselves. A restart in progress keeps
// its mode, and a half-typed command line is dropped.
void Modem::endCall() {
    call_.hangUp();
    scheduler_.cancel(guardTimer_);
    scheduler_.cancel(farEndTimer_);
    if (mode_ != Mode::restarting) mode_ = Mode::command;
    line_.clear();
}

// ---- Input by mode ----

void Modem::commandByte(char c) {
    // Echo comes at once, without the response delay or the reply faults. The CR is echoed before
    // the line runs, so a line that turns echo off is still echoed in full.
    if (active_.echo) send(std::string(1, c), scheduler_.nowMs());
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
    // A host ending its command with CR LF would otherwise end the display with the LF.
    if (c == '\n') return;
    if (c == '\r') {
        refreshStatus();
        burst_ += memory_.displayRow(displayNext_, displayBank_);
        displayNext_ = static_cast<std::uint16_t>(displayNext_ + Memory::rowBytes);
        // Rows are held until displayBurst of them are ready: with 3, two CRs bring nothing and
        // the third brings 96 bytes. With 0 or 1 each row goes out at once.
        if (++burstRows_ >= faults_.displayBurst) sendBurst("");
        return;
    }
    mode_ = Mode::command;
    // Rows still held go out ahead of the result. The character that ended the display is used up,
    // not kept as the start of a command.
    sendBurst(result("OK"));
}

void Modem::sendBurst(const std::string& after) {
    std::string text;
    text.swap(burst_);
    burstRows_ = 0;
    // One answer() for the whole burst, so the reply faults apply to it once.
    answer(text + after);
}

void Modem::dialingByte(char c) {
    // The LF after the dial command's CR must not abort the call it has just started.
    if (c == '\n') return;
    // Any key aborts a call being dialled.
    call_.abort();
    mode_ = Mode::command;
    answer(result("NO CARRIER"));
}

void Modem::onlineByte(char c) {
    // Any byte breaks the silence. After "+++" a fourth '+' makes the count 4, which starts no new
    // timer, so the escape is lost until other data resets the count.
    scheduler_.cancel(guardTimer_);
    if (c == '+') {
        if (++pluses_ == 3)
            guardTimer_ = scheduler_.schedule(scheduler_.nowMs() + guardMs, [this] { escape(); });
        return;
    }
    if (pluses_ == 3 && c == '\r') {
        escape();
        return;
    }
    pluses_ = 0;  // data for the far end; nobody listens there
}

// Leaves the call itself alone: the device takes commands again while the call stays up.
void Modem::escape() {
    pluses_ = 0;
    mode_ = Mode::command;
    answer(result("OK"));
}

// ---- Replies ----

void Modem::answer(std::string text) {
    // The faults build on each other in order: noise in front, a NUL in the middle, then the tail
    // cut off, and what remains split into chunks. Empty text, as from a quiet result, sends
    // nothing, not even noise.
    if (text.empty() || faults_.silent) return;
    text = replyNoise(faults_) + text;
    if (faults_.nulInside) text.insert(text.size() / 2, 1, '\0');
    std::size_t tailBytes = faults_.tailBytes;
    std::uint32_t tailDelayMs = faults_.tailDelayMs;
    if (tailBytes == 0 && faults_.lateLineEndMs != 0 && text.ends_with("\r\n")) {
        tailBytes = 2;
        tailDelayMs = faults_.lateLineEndMs;
    }
    std::string tail;
    // A text no longer than the tail is sent whole, so the head is never empty and the chunk size
    // below never 0.
    if (tailBytes != 0 && text.size() > tailBytes) {
        tail = text.substr(text.size() - tailBytes);
        text.resize(text.size() - tailBytes);
    }
    const std::uint64_t at = scheduler_.nowMs() + config_.responseMs + faults_.replyDelayMs;
    const std::size_t chunk = faults_.chunkSize == 0 ? text.size() : faults_.chunkSize;
    // With chunkSize 4 and chunkGapMs 50, ten bytes go as 4, 4 and 2, due at 0, 50 and 100 ms
    // after the first.
    for (std::size_t i = 0; i * chunk < text.size(); ++i)
        send(text.substr(i * chunk, chunk), at + i * faults_.chunkGapMs);
    // Read after the head is queued, so the delay counts from the head's end.
    if (!tail.empty()) send(std::move(tail), transmitter_.idleAtMs() + tailDelayMs);
}

void Modem::send(std::string text, std::uint64_t atMs) {
    // With 5 bytes left, a text of 12 sends 5 and holds 7 for stallMs. A text that fits exactly
    // leaves 0, and the hold then falls before the next text.
    if (stallLeft_ && text.size() > *stallLeft_) {
        // Everything after this point waits, what is queued later too: the line keeps order.
        const std::size_t before = *stallLeft_;
        stallLeft_.reset();
        transmitter_.send(text.substr(0, before), atMs);
        transmitter_.send(text.substr(before), transmitter_.idleAtMs() + faults_.stallMs);
        return;
    }
    if (stallLeft_) *stallLeft_ -= text.size();
    transmitter_.send(std::move(text), atMs);
}

void Modem::sendUnsolicited(Unsolicited::Kind kind, std::uint64_t notBeforeMs) {
    switch (kind) {
        case Unsolicited::Kind::ring:
            transmitter_.send(result("RING"), notBeforeMs);
            break;
        case Unsolicited::Kind::noCarrier:
            transmitter_.send(result("NO CARRIER"), notBeforeMs);
            break;
        case Unsolicited::Kind::banner:
            transmitter_.send("\r\nVeltrix Server Modem\r\nFirmware 2.14\r\n", notBeforeMs);
            break;
        case Unsolicited::Kind::lineBreak:
            transmitter_.send(std::string(1, '\0'), notBeforeMs);
            break;
    }
}

// The idle time is read anew for each match, so several texts for one command follow each other,
// each with its own delay.
void Modem::speakAfter(std::uint32_t command) {
    for (const Unsolicited& u : faults_.unsolicited)
        if (u.afterCommand == command) sendUnsolicited(u.kind, transmitter_.idleAtMs() + u.delayMs);
}

// Unlike result(), not suppressed by the quiet setting.
std::string Modem::info(const std::string& text) const {
    return active_.verbose ? "\r\n" + text + "\r\n" : text + "\r\n";
}

// "OK" becomes "\r\nOK\r\n" when verbose and "0\r" otherwise; "CONNECT 64000" becomes "1\r".
std::string Modem::result(const std::string& word) const {
    if (active_.quiet) return "";
    return active_.verbose ? "\r\n" + word + "\r\n" : std::to_string(numericCode(word)) + "\r";
}

}  // namespace sim
