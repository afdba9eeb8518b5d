// CtlSession: one run of a command against the modem, as the panel's session runs it but with
// no window: the link opened as the session opens it (exclusive port, 115200 bit/s 8N1 with the
// exchange's speed fall-back and time-outs), "ATE0Q0V1" and "AT+ISW?" first, the pages' own
// exchanges, and echo back on at the end.
//
// While it lives, the exchange's failures come to it instead of message boxes; Fail() reports the
// last one ("AT-COMMAND: message; the modem did not answer", or for a modem that answered
// otherwise than asked "AT-COMMAND: the modem answered "..."") with its kind, and returns the
// kind's exit status. Destroying it closes the session (CloseSession); when the program was
// asked to end (ui::EndRequested unwinding it), "ATE1" goes first. The platform's notes of the
// run follow as notes of the report.
//
// - Open(port, replyTimeout): opens the port, the exchange's time-out replyTimeout seconds, and
//   sends "ATE0Q0V1" and "AT+ISW?"; EXIT_DONE, or the status of what failed (reported): the port
//   held by another program (port-in-use) or not permitted (port-not-permitted), a port that does
//   not exist (no-modem), a modem that does not answer (no-answer).
// - Forget(): drops a failure the caller expected (the clock probe).
// - Refuse(failure): reports a refusal of the program's own and returns its status.
// - CloseCancelled(): "ATE1", its outcome ignored, as the panel's Cancel.
// - CloseStored(linkDiagnostics): "ATE1&W", then "AT&T9" when linkDiagnostics, as the panel's
//   OK; EXIT_DONE or the failure's status.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "link/modem_link.h"
#include "platform/sys/notes.h"
#include "tools/veltrix-ctl/answer_recorder.h"
#include "tools/veltrix-ctl/failure_record.h"

namespace vxctl {

class CtlSession {
public:
    explicit CtlSession(FailureReport& report);
    ~CtlSession();
    CtlSession(const CtlSession&) = delete;
    CtlSession& operator=(const CtlSession&) = delete;

    int Open(const std::string& port, std::uint8_t replyTimeout = NORMAL_REPLY_TIMEOUT);
    void Forget() { failure_.reset(); }
    bool HasFailed() const { return failure_.has_value(); }
    // kind, where the caller knows better than the exchange what the failure means.
    int Fail(std::optional<FailureKind> kind = std::nullopt);
    int Refuse(Failure failure);
    void Note(const std::string& message);
    void CloseCancelled();
    int CloseStored(bool linkDiagnostics);

private:
    // What the exchange reported, and what it had sent and received then.
    struct LinkFailure {
        std::uint32_t code = 0;
        std::string text;
        std::string command;
        std::string answer;
    };

    void Received(std::uint32_t code, std::string_view text);
    // The kind of the failure the exchange reported.
    static FailureKind KindOf(const LinkFailure& failure);

    FailureReport& report_;
    // What the platform says beside a failure (a refused port, a stale lock), after the
    // session's own lines.
    plat::HeldNotes notes_;
    std::string port_;
    AnswerRecorder* recorder_ = nullptr;  // owned by theLink while the port is open
    std::optional<LinkFailure> failure_;
};

// The modem's text made fit for one line: line ends and runs of blanks become one blank, NULs
// go, at most limit bytes (then "..."). What is written to a terminal is made terminalSafe
// there (the messages, Record::Text), and JSON escapes what it must.
std::string OneLine(std::string_view text, std::size_t limit = 160);

}  // namespace vxctl
