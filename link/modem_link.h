// ModemLink: the session's byte channel to the modem, and theLink, its one instance.
//
// The link holds the open port, its line settings (speed, 8N1), the two timing values of the
// AT command exchange and the receive area of the last read. It knows nothing of AT commands.
//
// Every operation returns a plat::Error: 0 on success, otherwise the platform's code for the
// failed call, meant to go unchanged to ReportLinkError. An operation on a link without an open
// port gives ERROR_INVALID_HANDLE and changes nothing.
//
// - OpenPort(name): opens the port exclusively (a port held by another program gives
//   ERROR_ACCESS_DENIED), applies the line settings, then drops what the line brings until it
//   has been quiet for LINE_QUIET_MS (a late answer to the port's previous user is never this
//   session's first reply); returns the first error of the two. The port stays open (and is
//   closed by CloseSession) even when the settings could not be applied. On an open failure
//   portHandle stays empty.
// - ApplyLineSettings(): reads the port's state and writes it back with exactly baudRate,
//   byteSize, parity and stopBits replaced; every other setting stays as the driver has it.
// - WriteCommand(command, continuationCount): writes command CR LF; then, when the count is not
//   zero, that many CRs and one space, each paceDelay ms after the previous write returned. A
//   command line that does not fit the working area (LINK_BUFFER_SIZE with CR LF and a
//   terminator) gives ERROR_INVALID_PARAMETER and writes nothing. Returns the first write error;
//   the space's is not looked at: the display's rows have all been asked for by then.
// - ReadAvailable(count): reads, without waiting, what the input queue holds (at most
//   LINK_BUFFER_SIZE bytes) into rxBuffer and puts a zero byte behind it. count is 0 when nothing
//   is waiting; rxBuffer is then unchanged. Line errors are cleared and ignored.
// - WaitForInput(timeoutMs, ready): waits, without spinning, until input is waiting or timeoutMs
//   passed; a vanished device gives an error. A request to end the program made meanwhile (a
//   signal, Ctrl+C) is thrown (ui::EndRequested) within a fifth of a second, unless a
//   ui::EndDeferral holds it back until the write it guards is done. WriteCommand takes
//   such a request between two continuation characters: it writes the space that ends the
//   display at once, then throws.
// - DropWaitingInput(): reads and drops, without waiting, all that the input queue holds; the
//   first read error, if any.
// - SendBeforeClosing(command): writes a CR (it ends a call being dialled), drops what comes
//   until the line has been quiet for LINE_QUIET_MS (the interrupted exchange's answer, a dial's
//   "NO CARRIER"), then writes command CR LF and drops its answer the same way, so that the line
//   carries the command at the link's speed before the port is closed and its settings put back,
//   and nothing of any answer is left for the port's next user. Each quiet wait ends after
//   LINE_QUIET_LIMIT_MS on a line that never stops talking. It takes no request to end; failures
//   are ignored.
//
// theLink exists from module load; CloseSession destroys it, and a later session makes a fresh
// one with CreateLink.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sys/error.h"
#include "platform/sys/serial.h"

// The size of the link's receive area, of the command working area and of an exchange's
// collection buffer.
inline constexpr std::size_t LINK_BUFFER_SIZE = 8192;

// The reply time-out of an ordinary exchange, in seconds; a dial or a line reset raises it for
// that one exchange (ReplyTimeoutScope).
inline constexpr std::uint8_t NORMAL_REPLY_TIMEOUT = 5;

// How long the line must carry nothing before the opening and the closing take it for quiet:
// longer than a modem's answer to a command takes to start, and than a USB adapter holds bytes.
inline constexpr std::uint32_t LINE_QUIET_MS = 100;
// The longest such wait, however much the line carries.
inline constexpr std::uint32_t LINE_QUIET_LIMIT_MS = 1000;

class ModemLink {
public:
    // Attributes: the session sets them before OpenPort; the exchange lowers the speed.
    std::unique_ptr<plat::SerialPort> portHandle;
    std::uint32_t baudRate = 115200;
    std::uint8_t byteSize = 8;
    std::uint8_t parity = 0;                           // none
    std::uint8_t stopBits = 0;                         // one
    std::uint8_t replyTimeout = NORMAL_REPLY_TIMEOUT;  // seconds
    std::uint8_t paceDelay = 5;                        // milliseconds
    std::array<char, LINK_BUFFER_SIZE + 1> rxBuffer{};
    // The exchange's memory between its calls: the CR and LF bytes the last reply's final line
    // still lacked, and whether a command that timed out may still be answered.
    std::string lineEndDue;
    bool answerMayBeLate = false;

    // Operations
    plat::Error OpenPort(std::string_view portName);
    plat::Error ApplyLineSettings();
    plat::Error WriteCommand(std::string_view command, std::uint32_t continuationCount);
    plat::Error ReadAvailable(std::size_t& count);
    plat::Error WaitForInput(std::uint32_t timeoutMs, bool& ready);
    plat::Error DropWaitingInput();
    void SendBeforeClosing(std::string_view command);
    bool IsOpen() const { return portHandle != nullptr; }
    void ClosePort() { portHandle.reset(); }

private:
    // Reads and drops what waits and what comes until nothing came for LINE_QUIET_MS, or for at
    // most LINE_QUIET_LIMIT_MS; the first error of the port.
    plat::Error DropUntilQuiet();
    // Writes all of data, going on after a partial write.
    plat::Error WriteAll(const void* data, std::size_t size);
    // Waits paceDelay ms after the previous write returned, then writes one byte.
    plat::Error WritePaced(char byte);
};

// The module's link: created at module load, destroyed by CloseSession (then null).
extern std::unique_ptr<ModemLink> theLink;

// Gives the module a fresh link with the initial settings (for a session after CloseSession)
// and returns it.
ModemLink& CreateLink();

// What WaitForInput runs before each slice of its wait, before it looks for a request to end:
// the session lets the front end read what was typed meanwhile (Ctrl+C), so that the link knows
// nothing of windows. An empty check: the wait only waits.
void SetInputWaitCheck(std::function<void()> check);
