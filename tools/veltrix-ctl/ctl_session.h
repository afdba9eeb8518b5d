// CtlSession: one run of a command against the modem, as the panel's session runs it but with
// no window: the link opened as the session opens it (exclusive port, 115200 bit/s 8N1 with the
// exchange's speed fall-back and time-outs), "ATE0Q0V1" and "AT+ISW?" first, the pages' own
// exchanges, and echo back on at the end.
//
// While it lives, the exchange's failures come to it instead of message boxes; Fail() turns the
// last one into one line on stderr ("veltrix-ctl: COMMAND: AT-COMMAND: message; the modem did
// not answer", or for a modem that answered otherwise than asked "veltrix-ctl: COMMAND:
// AT-COMMAND: the modem answered "..."") and its exit status. Destroying it closes the session
// (CloseSession); when the program was asked to end (ui::EndRequested unwinding it), "ATE1" goes
// first. The platform's notes of the run follow on stderr, each after "veltrix-ctl: COMMAND: ".
//
// - Open(port): opens the port and sends "ATE0Q0V1" and "AT+ISW?"; EXIT_DONE, or the status of
//   what failed (reported): the port held by another program or not permitted gives
//   EXIT_PORT_REFUSED, a port that does not exist EXIT_NO_MODEM, a modem that does not answer
//   EXIT_MODEM_FAILED.
// - Forget(): drops a failure the caller expected (the clock probe).
// - Refuse(status, message): reports a refusal of the program's own and returns status.
// - CloseCancelled(): "ATE1", its outcome ignored, as the panel's Cancel.
// - CloseStored(linkDiagnostics): "ATE1&W", then "AT&T9" when linkDiagnostics, as the panel's
//   OK; EXIT_DONE or the failure's status.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "platform/sys/notes.h"
#include "tools/veltrix-ctl/answer_recorder.h"

namespace vxctl {

class CtlSession {
public:
    CtlSession(std::string commandName, std::ostream& err);
    ~CtlSession();
    CtlSession(const CtlSession&) = delete;
    CtlSession& operator=(const CtlSession&) = delete;

    int Open(const std::string& port);
    void Forget() { failure_.reset(); }
    bool HasFailed() const { return failure_.has_value(); }
    int Fail();
    int Refuse(int status, const std::string& message);
    void Note(const std::string& message);
    void CloseCancelled();
    int CloseStored(bool linkDiagnostics);

private:
    struct Failure {
        std::uint32_t code = 0;
        std::string text;
        std::string command;
        std::string answer;
    };

    void Received(std::uint32_t code, std::string_view text);

    // What the platform says beside a failure (a refused port, a stale lock), after the
    // session's own lines.
    plat::HeldNotes notes_;
    std::string commandName_;
    std::ostream& err_;
    std::string port_;
    AnswerRecorder* recorder_ = nullptr;  // owned by theLink while the port is open
    std::optional<Failure> failure_;
};

// The modem's text made fit for one line: line ends and runs of blanks become one blank, NULs
// go, at most limit bytes (then "..."). What is written to a terminal is made terminalSafe
// there (the messages, Record::Text), and JSON escapes what it must.
std::string OneLine(std::string_view text, std::size_t limit = 160);

}  // namespace vxctl
