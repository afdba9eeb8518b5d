/*
 * Runs one modem session for a command and turns the link's failures into reported lines, kinds
 * and exit statuses. The constructor registers a receiver, Open puts an AnswerRecorder around the
 * port before the first command goes out, and Received joins each reported error with the
 * recorder's last command and answer. Only the latest failure is held, until Fail words and
 * reports it. The destructor closes the link before it removes the receiver.
 */
#include "tools/veltrix-ctl/ctl_session.h"

#include <cstdio>

#include "link/link_error.h"
#include "link/modem_link.h"
#include "link/session_commands.h"
#include "platform/sys/error.h"
#include "platform/sys/text.h"
#include "tools/veltrix-ctl/exit_status.h"

namespace vxctl {

// Dropping line ends lets callers compare answers exactly: "\r\nERROR\r\n" becomes "ERROR", the
// form KindOf looks for. A cut text is up to three bytes longer than limit because of the dots.
std::string OneLine(std::string_view text, std::size_t limit) {
    std::string line;
    bool blank = true;  // drops leading blanks
    for (const char c : text) {
        if (c == '\0') continue;
        if (c == ' ' || c == '\r' || c == '\n' || c == '\t') {
            if (!blank) line += ' ';
            blank = true;
            continue;
        }
        blank = false;
        line += c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.size() > limit) line = line.substr(0, limit) + "...";
    return line;
}

CtlSession::CtlSession(FailureReport& report)
    : report_(report), notes_([&report](const std::string& note) { report.Note(note); }) {
    // The receiver holds this, so the session must stay at its address, and the destructor has to
    // unregister it.
    SetLinkErrorReceiver(
        [this](std::uint32_t code, std::string_view text) { Received(code, text); });
}

CtlSession::~CtlSession() {
    // Ended by a signal: the modem gets its echo back, as at the end of every run.
    GiveEchoBackOnEnd();
    CloseSession();
    SetLinkErrorReceiver({});
}

void CtlSession::Received(std::uint32_t code, std::string_view text) {
    LinkFailure failure;
    failure.code = code;
    // The message whole: cut, it would end mid-sentence.
    failure.text = OneLine(text, text.size());
    // Copied now, because the recorder clears its answer at the next command. Without a recorder
    // the command stays empty, which KindOf and Fail read as a failure of the port itself.
    if (recorder_ != nullptr) {
        failure.command = recorder_->command();
        failure.answer = OneLine(recorder_->answer());
    }
    failure_ = std::move(failure);
}

int CtlSession::Open(const std::string& port, std::uint8_t replyTimeout) {
    port_ = port;
    ModemLink& link = CreateLink();
    PrepareSessionLink(link);
    link.replyTimeout = replyTimeout;
    const plat::Error error = link.OpenPort(port);
    // The wrapper takes over the handle and is put back as the link's port; recorder_ only looks
    // on. This must precede OpenModemSession, or its commands would go unrecorded.
    if (link.IsOpen()) {
        auto recorder = std::make_unique<AnswerRecorder>(std::move(link.portHandle));
        recorder_ = recorder.get();
        link.portHandle = std::move(recorder);
    }
    if (ReportLinkError(error, false) != 0) {
        return Fail();
    }
    if (!OpenModemSession(false)) return Fail();
    return EXIT_DONE;
}

FailureKind CtlSession::KindOf(const LinkFailure& f) {
    switch (f.code) {
        case plat::ERROR_ACCESS_DENIED:
            return FailureKind::PortInUse;
        case plat::ERROR_PRIVILEGE_NOT_HELD:
            return FailureKind::PortNotPermitted;
        case plat::ERROR_FILE_NOT_FOUND:
        case plat::ERROR_PATH_NOT_FOUND:
            // The same code means a missing port before any command was sent, but a port that
            // failed in use after one.
            return f.command.empty() ? FailureKind::NoModem : FailureKind::DeviceError;
        case ERR_NO_RESPONSE:
        case ERR_BAD_RESPONSE:
        case ERR_NO_MODEM:
        case ERR_WRONG_MODEM:
            break;
        default:
            return FailureKind::DeviceError;  // the system's own codes: the port failed
    }
    // The modem's part: a dial that does not connect is a failed call, whatever it answered.
    if (f.command.starts_with("ATD")) return FailureKind::CallFailed;
    if (f.answer.empty()) return FailureKind::NoAnswer;
    // Reached only for commands other than a dial: "ATD" answered with "ERROR" is already
    // CallFailed.
    if (f.answer == "ERROR") return FailureKind::RefusedByModem;
    return FailureKind::WrongReply;
}

int CtlSession::Fail(std::optional<FailureKind> kind) {
    if (!failure_) {
        return Refuse(Failure(FailureKind::DeviceError, "failed"));
    }
    const LinkFailure& f = *failure_;
    std::string line;
    if (f.command.empty()) {
        // Nothing went out yet: the port itself failed.
        line += port_ + ": " + f.text;
        if (f.code != plat::ERROR_ACCESS_DENIED) line += " (" + plat::errorText(f.code) + ")";
    } else {
        line += f.command + ": ";
        if (f.answer.empty()) {
            line += f.text + "; the modem did not answer";
        } else if (f.code == ERR_NO_RESPONSE) {
            // It did respond, only not as asked: "failed to respond" would contradict it.
            line += "the modem answered \"" + f.answer + "\"";
        } else {
            line += f.text + "; the modem answered \"" + f.answer + "\"";
        }
    }
    // A kind from the caller replaces only the kind; the line still tells what was sent and
    // answered.
    Failure failure(kind.value_or(KindOf(f)), line, "", f.command);
    // The program whose lock refused the port.
    if (failure.kind == FailureKind::PortInUse && f.command.empty())
        failure.holder = plat::lastPortHolder();
    return report_.Fail(std::move(failure));
}

int CtlSession::Refuse(Failure failure) { return report_.Fail(std::move(failure)); }

void CtlSession::Note(const std::string& message) { report_.Note(message); }

void CtlSession::CloseCancelled() {
    if (!theLink || !theLink->IsOpen()) return;
    // Closing may report a failure of its own through Received. Restoring the earlier one, or
    // none, lets a caller close first and call Fail afterwards.
    const std::optional<LinkFailure> kept = failure_;
    CloseSessionCancelled();
    failure_ = kept;
}

int CtlSession::CloseStored(bool linkDiagnostics) {
    return CloseSessionStored(linkDiagnostics, false) ? EXIT_DONE : Fail();
}

}  // namespace vxctl
