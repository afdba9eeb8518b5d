// The Veltrix Server Modem as the simulator plays it: AT commands in, replies out, independent of
// the transport.
//
// A transport connects a Wire, tells the host port's line settings with setHostLine() and hands
// every byte the host writes to receive(); the device answers through the Wire at the times its
// Scheduler gives. Bytes received while the host's settings are not the device's (its speed, 8
// data bits, no parity, one stop bit) are garbage to it and dropped. Everything received and sent
// goes into the Transcript.
//
// The device reads command lines as a Hayes modem does (E, Q, V, result codes "OK", "ERROR",
// "CONNECT 64000", "NO CARRIER", "BUSY", "NO ANSWER"), runs memory displays ("AT!hhhh[Bn]": one
// row at once, one more for each CR, "OK" at any other character), places test calls ("ATD",
// "+++", "ATH") and keeps its ISDN settings, clock and status memory. sim/README.md describes the
// command set and the reply formats. modem.cpp holds the transport's side, the input framing by
// mode and the replies; modem_commands.cpp the command interpreter.
//
// The constructor throws std::invalid_argument for a speed other than 115200, 57600 or 19200.
// The stored profile is read from config.stateFile at construction (stateError() tells why a
// file could not be used; the factory profile is then taken) and written there by "AT&W" (which
// answers "ERROR" when that fails).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sim/call_control.h"
#include "sim/command_line.h"
#include "sim/device_config.h"
#include "sim/faults.h"
#include "sim/isdn_interface.h"
#include "sim/memory.h"
#include "sim/modem_clock.h"
#include "sim/profile.h"
#include "sim/scheduler.h"
#include "sim/status_memory.h"
#include "sim/transcript.h"
#include "sim/transmitter.h"
#include "sim/wire.h"

namespace sim {

class Modem {
public:
    // Where the device's input goes.
    enum class Mode { command, display, dialing, online, restarting };

    Modem(DeviceConfig config, Scheduler& scheduler, Transcript& transcript);
    ~Modem();
    Modem(const Modem&) = delete;
    Modem& operator=(const Modem&) = delete;

    // ---- The transport's side ----
    // A host opened the port (wire) or the line went (nullptr: a running display, dial or call
    // ends and queued output is lost).
    void connect(Wire* wire);
    // The host closed its port on a line that stays (DTR drops): a running display, dial or call
    // ends; what the device still had to send goes out all the same.
    void hostClosed() { endCall(); }
    void setHostLine(std::uint32_t baud, std::uint8_t byteSize, std::uint8_t parity,
                     std::uint8_t stopBits);
    void receive(std::string_view bytes);
    // Drops the line now: the call ends, queued output is lost and the wire is hung up.
    void dropLine();
    // Sends text of its own after everything queued, no earlier than notBeforeMs (a moment a
    // test chooses; Faults::unsolicited names moments between two exchanges).
    void sendUnsolicited(Unsolicited::Kind kind, std::uint64_t notBeforeMs);

    // ---- Switches and state ----
    Faults& faults() { return faults_; }
    const DeviceConfig& config() const { return config_; }
    Mode mode() const { return mode_; }
    const Profile& activeProfile() const { return active_; }
    const Profile& storedProfile() const { return stored_; }
    const IsdnInterface& isdn() const { return isdn_; }
    const CallControl& call() const { return call_; }
    ClockSetting clock() const { return clock_.read(scheduler_.nowMs()); }
    bool linkDiagnostics() const { return linkDiagnostics_; }
    // Flag 0 to Flag 3 as the state gives them now (what the next display of 00E2 shows unless
    // the status is frozen).
    std::array<std::uint8_t, 4> statusFlags() const;
    // The number of AT command lines executed so far.
    std::uint32_t commandCount() const { return commands_; }
    const std::string& stateError() const { return stateError_; }
    // The memory; with the status frozen, the flag bytes and status records keep what was
    // written into them instead of following the device's state.
    Memory& memory() { return memory_; }
    void freezeStatus(bool frozen) { statusFrozen_ = frozen; }

private:
    void commandByte(char c);
    void displayByte(char c);
    void dialingByte(char c);
    void onlineByte(char c);
    void executeLine(const std::string& line);
    // One command; gives "OK", a final result to end the line with, or "" for a result that
    // comes later.
    std::string execute(const Command& cmd, std::string& out);
    std::string basic(const Command& cmd, std::string& out);
    std::string ampersand(const Command& cmd, std::string& out);
    std::string extended(const Command& cmd, std::string& out);
    std::string clockCommand(const Command& cmd, ModemClock::Field field, std::string& out);
    std::string display(const Command& cmd, std::string& out);
    std::string listing() const;
    std::string portState();
    void escape();
    DeviceStatus status() const;
    void refreshStatus();
    // Replies with faults applied; the line's own result through lineResult().
    void answer(std::string text);
    // Sends text no earlier than atMs, holding the output where the stall fault says.
    void send(std::string text, std::uint64_t atMs);
    // The rows held for a display burst, then after.
    void sendBurst(const std::string& after);
    // The unsolicited texts due after the reply to this command line (0: the port's opening).
    void speakAfter(std::uint32_t command);
    std::uint32_t transmitterSpeed() const {
        return config_.autobaud && hostMatches_ ? hostBaud_ : config_.speed;
    }
    std::string info(const std::string& text) const;
    std::string result(const std::string& word) const;
    void endCall();

    DeviceConfig config_;
    Scheduler& scheduler_;
    Transcript& transcript_;
    Faults faults_;
    Transmitter transmitter_;
    Wire* wire_ = nullptr;
    std::uint32_t hostBaud_ = 0;
    bool hostMatches_ = false;
    std::string stateError_;  // before the profiles: their initialisation sets it
    Profile stored_;
    Profile active_;
    Memory memory_;
    bool statusFrozen_ = false;
    ModemClock clock_;
    IsdnInterface isdn_;
    CallControl call_;
    Mode mode_ = Mode::command;
    std::string line_;
    std::uint16_t displayNext_ = 0;
    int displayBank_ = 0;
    int pluses_ = 0;
    Scheduler::Id guardTimer_ = 0;
    Scheduler::Id dropTimer_ = 0;
    Scheduler::Id farEndTimer_ = 0;
    Scheduler::Id noiseTimer_ = 0;
    // Bytes of the stalled reply still to go before the output is held; none while not armed.
    std::optional<std::size_t> stallLeft_;
    bool stalled_ = false;
    std::string burst_;
    std::size_t burstRows_ = 0;
    bool linkDiagnostics_ = false;
    int potsMode_ = 0;
    std::uint32_t commands_ = 0;
};

}  // namespace sim
