/*
 * Turns the failures of a run into lines on stderr, an exit status and one record. The table
 * kKinds gives each kind its name and status. Fail, Note and Interrupted share first_, which is
 * set once and never replaced, and notes_, which grows only after that; ErrorRecord reads both.
 * SetCommand comes before the lines that should carry the command's name.
 */
#include "tools/veltrix-ctl/failure_record.h"

#include <array>
#include <csignal>
#include <cstring>

#include "platform/sys/text.h"
#include "platform/ui/end_signals.h"
#include "tools/veltrix-ctl/exit_status.h"

namespace vxctl {

namespace {

struct KindEntry {
    FailureKind kind;
    const char* name;
    int status;
};

// AllKinds returns the kinds in the order of these rows, and the first row is also the fallback of
// EntryOf. A new kind needs a row and a higher count; a count above the rows would leave entries
// with a null name.
constexpr std::array<KindEntry, 15> kKinds{{
    {FailureKind::Usage, "usage", EXIT_USAGE},
    {FailureKind::RefusedByRules, "refused-by-rules", EXIT_USAGE},
    {FailureKind::NoModem, "no-modem", EXIT_NO_MODEM},
    {FailureKind::SeveralModems, "several-modems", EXIT_USAGE},
    {FailureKind::PortInUse, "port-in-use", EXIT_PORT_REFUSED},
    {FailureKind::PortNotPermitted, "port-not-permitted", EXIT_PORT_REFUSED},
    {FailureKind::DeviceError, "device-error", EXIT_MODEM_FAILED},
    {FailureKind::NoAnswer, "no-answer", EXIT_MODEM_FAILED},
    {FailureKind::RefusedByModem, "refused-by-modem", EXIT_MODEM_FAILED},
    {FailureKind::WrongReply, "wrong-reply", EXIT_MODEM_FAILED},
    {FailureKind::NoClock, "no-clock", EXIT_MODEM_FAILED},
    {FailureKind::CallFailed, "call-failed", EXIT_MODEM_FAILED},
    {FailureKind::FileError, "file-error", EXIT_MODEM_FAILED},
    {FailureKind::OutputFailed, "output-failed", EXIT_MODEM_FAILED},
    {FailureKind::Interrupted, "interrupted", EXIT_MODEM_FAILED},  // the status is the signal's
}};

const KindEntry& EntryOf(FailureKind kind) {
    for (const KindEntry& entry : kKinds) {
        if (entry.kind == kind) return entry;
    }
    // Reached only by a kind without a row, which then counts as "usage" with status 2.
    return kKinds.front();
}

constexpr const char* kTryHelp = "; try 'veltrix-ctl --help'";

// A text member that is null when there is none.
void TextOrNull(Record& record, std::string_view key, const std::string& value) {
    if (value.empty()) {
        record.Null(key, key, "none");
    } else {
        record.Text(key, key, value);
    }
}

}  // namespace

std::string_view KindName(FailureKind kind) { return EntryOf(kind).name; }

std::vector<FailureKind> AllKinds() {
    std::vector<FailureKind> kinds;
    for (const KindEntry& entry : kKinds) kinds.push_back(entry.kind);
    return kinds;
}

FailureReport::FailureReport(std::ostream& err) : err_(err) {}

void FailureReport::SetCommand(const std::string& name) { prefix_ = "veltrix-ctl: " + name + ": "; }

// Returns the status of this failure, even when an earlier one is the record. After PortInUse (3),
// a FileError returns 1 while the record stays "port-in-use", so a caller that wants the two to
// agree keeps the first status.
int FailureReport::Fail(Failure failure) {
    const int status = EntryOf(failure.kind).status;
    // Only the printed copy is made safe for the terminal; the record and the notes keep the
    // message as it came.
    err_ << plat::terminalSafe(prefix_ + failure.message)
         << (failure.kind == FailureKind::Usage ? kTryHelp : "") << "\n";
    if (first_) {
        notes_.push_back(failure.message);
    } else {
        first_ = std::move(failure);
    }
    return status;
}

void FailureReport::Note(const std::string& text) {
    err_ << plat::terminalSafe(prefix_ + text) << "\n";
    if (first_) notes_.push_back(text);
}

int FailureReport::Interrupted(int signal) {
    // An earlier failure stays the record, and the signal then decides only the returned status.
    if (!first_) {
        // The abbreviation comes without "SIG" and is null for an unknown signal, which is then
        // named by its number: 15 gives "ended by SIGTERM".
        const char* name = sigabbrev_np(signal);
        first_ = Failure(
            FailureKind::Interrupted,
            "ended by " + (name != nullptr ? "SIG" + std::string(name) : std::to_string(signal)));
    }
    return ui::endSignalStatus(signal);
}

Record FailureReport::ErrorRecord() const {
    // Before any failure this is the default one: "device-error" with an empty message. HasFailed
    // tells the two cases apart.
    const Failure failure = first_.value_or(Failure{});
    Record error;
    error.Text("kind", "Kind", KindName(failure.kind))
        .Text("message", "Message", failure.message)
        .Texts("notes", "Notes", notes_);
    // A missing field, command or holder is written as null, not left out, so a client finds the
    // same keys in each record.
    TextOrNull(error, "field", failure.field);
    TextOrNull(error, "command", failure.command);
    if (failure.holder) {
        Record holder;
        holder.Number("pid", "Pid", failure.holder->pid)
            .Text("program", "Program", failure.holder->program);
        error.Nested("holder", "Holder", holder);
    } else {
        error.Null("holder", "Holder", "");
    }
    Record record;
    record.Nested("error", "Error", error);
    return record;
}

}  // namespace vxctl
