// show and set: the settings of the "Switch Type and Numbers" page, read and applied as the
// page does.
#include <algorithm>

#include "config/isdn_settings_commands.h"
#include "config/isdn_settings_reply.h"
#include "config/modem_clock.h"
#include "config/modem_text.h"
#include "link/at_exchange.h"
#include "platform/sys/text.h"
#include "platform/ui/end_request.h"
#include "res/string_table.h"
#include "tools/veltrix-ctl/ctl_command.h"
#include "tools/veltrix-ctl/ctl_session.h"
#include "tools/veltrix-ctl/exit_status.h"
#include "tools/veltrix-ctl/modem_reads.h"
#include "tools/veltrix-ctl/option_reader.h"

namespace vxctl {

namespace {

// The identity text of "ATI3": its lines without the result code.
std::string IdentityText(const std::string& reply) {
    std::string identity;
    std::size_t start = 0;
    while (start <= reply.size()) {
        const std::size_t end = std::min(reply.find_first_of("\r\n", start), reply.size());
        const std::string line = OneLine(std::string_view(reply).substr(start, end - start), 200);
        if (!line.empty() && line != "OK") identity += (identity.empty() ? "" : " ") + line;
        start = end + 1;
    }
    return identity;
}

bool IsDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The switch type named by its list item, the part of it before the colon ("NI1", any case), or
// its wire code; -1 for none.
int SwitchIndexOf(const std::string& given) {
    const bool isCode = !given.empty() && given.size() <= 3 && IsDigits(given);
    for (std::size_t i = 0; i < SWITCH_TYPE_NAMES.size(); ++i) {
        const std::string_view name = SWITCH_TYPE_NAMES[i];
        if (given == name || plat::equalsNoCase(given, SwitchTypeShortName(name))) {
            return static_cast<int>(i);
        }
        if (isCode && std::stoi(given) == (1 << i)) return static_cast<int>(i);
    }
    return -1;
}

bool OnOff(const std::string& value, int& out) {
    if (value == "on")
        out = 1;
    else if (value == "off")
        out = 0;
    else
        return false;
    return true;
}

// What set was asked to change; unset members stay as the modem has them.
struct SettingsChange {
    std::optional<int> switchIndex;
    std::optional<std::string> number1, spid1, number2, spid2;
    std::optional<int> pointToPoint, linkDiagnostics;
    bool dryRun = false;
};

enum : int {
    kSwitchType = 256,
    kNumber1,
    kSpid1,
    kNumber2,
    kSpid2,
    kPointToPoint,
    kLinkDiagnostics,
    kDryRun
};

const option kSetOptions[] = {
    {"switch-type", required_argument, nullptr, kSwitchType},
    {"number1", required_argument, nullptr, kNumber1},
    {"spid1", required_argument, nullptr, kSpid1},
    {"number2", required_argument, nullptr, kNumber2},
    {"spid2", required_argument, nullptr, kSpid2},
    {"point-to-point", required_argument, nullptr, kPointToPoint},
    {"link-diagnostics", required_argument, nullptr, kLinkDiagnostics},
    {"dry-run", no_argument, nullptr, kDryRun},
    {nullptr, 0, nullptr, 0},
};

std::string ReadChange(int code, const std::string& value, SettingsChange& change) {
    const auto field = [&value](const char* name, std::optional<std::string>& into) -> std::string {
        // Typed characters, separators included ("555-0001"), but nothing the modem would read
        // as a command.
        if (const std::string fault = ModemTextFault(value); !fault.empty())
            return std::string("--") + name + " " + fault;
        if (value.size() > MAX_FIELD_CHARS) {
            return std::string("--") + name + " takes at most " + std::to_string(MAX_FIELD_CHARS) +
                   " characters";
        }
        into = value;
        return {};
    };
    int flag = 0;
    switch (code) {
        case kSwitchType: {
            const int index = SwitchIndexOf(value);
            if (index < 0) return "unknown switch type '" + value + "'";
            change.switchIndex = index;
            return {};
        }
        case kNumber1:
            return field("number1", change.number1);
        case kSpid1:
            return field("spid1", change.spid1);
        case kNumber2:
            return field("number2", change.number2);
        case kSpid2:
            return field("spid2", change.spid2);
        case kPointToPoint:
            if (!OnOff(value, flag)) return "--point-to-point takes on or off";
            change.pointToPoint = flag;
            return {};
        case kLinkDiagnostics:
            if (!OnOff(value, flag)) return "--link-diagnostics takes on or off";
            change.linkDiagnostics = flag;
            return {};
        case kDryRun:
            change.dryRun = true;
            return {};
        default:
            return "unknown option";
    }
}

// Applies the change as the page would; nothing, or why it cannot be (and the option at fault): a
// value given for a field the chosen type leaves unused would be dropped, and the modem has no
// command that switches link diagnostics off.
std::optional<Failure> Apply(const SettingsChange& change, IsdnSettings& record,
                             bool& linkDiagnostics) {
    const auto refused = [](std::string field, std::string message) {
        return Failure(FailureKind::RefusedByRules, std::move(message), std::move(field));
    };
    if (change.switchIndex) record.switchIndex = *change.switchIndex;
    if (change.number1) record.number1 = *change.number1;
    if (change.spid1) record.spid1 = *change.spid1;
    if (change.number2) record.number2 = *change.number2;
    if (change.spid2) record.spid2 = *change.spid2;
    if (change.pointToPoint) record.pointToPoint = *change.pointToPoint;
    if (change.linkDiagnostics && *change.linkDiagnostics == 0 && linkDiagnostics) {
        return refused("link-diagnostics",
                       "link diagnostics cannot be switched off: the modem has no command for it");
    }
    if (change.linkDiagnostics) linkDiagnostics = *change.linkDiagnostics != 0;
    // As the page leaves them once the type is chosen: what the type has no use for is gone.
    const SettingsFields use = FieldsInUse(record);
    std::string type = SwitchTypeName(record);
    if (type.empty()) type = "the switch type";
    const auto given = [](const std::optional<std::string>& value) {
        return value && !value->empty();
    };
    if (!use.spids && (given(change.spid1) || given(change.spid2))) {
        return refused(given(change.spid1) ? "spid1" : "spid2",
                       type +
                           (use.pointToPoint && record.pointToPoint != 0 ? " point to point" : "") +
                           " takes no SPIDs");
    }
    if (!use.number2 && given(change.number2))
        return refused("number2", type + " point to point takes no #2");
    ClearUnusedFields(record);
    return std::nullopt;
}

// The record as the modem gives it back once written: its numbers and SPIDs keep the separators
// they were typed with, and reading keeps only their digits.
IsdnSettings AsReadBack(IsdnSettings record) {
    for (std::string* text : {&record.number1, &record.spid1, &record.number2, &record.spid2}) {
        *text = KeepDigits(*text);
    }
    return record;
}

// Whether writing the record changes what the modem keeps: Point to Point is never sent to it.
bool ChangesModem(const IsdnSettings& read, bool readLinkDiagnostics, const IsdnSettings& written,
                  bool writtenLinkDiagnostics) {
    return read.switchIndex != written.switchIndex || read.number1 != written.number1 ||
           read.spid1 != written.spid1 || read.number2 != written.number2 ||
           read.spid2 != written.spid2 || readLinkDiagnostics != writtenLinkDiagnostics;
}

int PrintSet(const CommandRun& run, const IsdnSettings& record, bool linkDiagnostics,
             bool changed) {
    Record result = run.Start();
    AddSettings(result, record, linkDiagnostics);
    result.Flag("changed", "Changed", changed, "yes", "no");
    run.Print(result);
    return EXIT_DONE;
}

}  // namespace

const option kShowOptions[] = {
    {"no-clock", no_argument, nullptr, 'c'},
    {nullptr, 0, nullptr, 0},
};

int RunShow(CommandRun& run) {
    bool withoutClock = false;
    if (const int status = run.ReadArguments("", kShowOptions, SetFlag(withoutClock));
        status != EXIT_DONE)
        return status;
    CtlSession session(run.failures);
    if (const int status = session.Open(run.target.port); status != EXIT_DONE) return status;
    std::string reply;
    // The clock probe, as the session makes it: a modem without the clock simply has none. A
    // reader that needs no clock spares a modem without one the probe's time-outs.
    const bool hasClock = !withoutClock && Exchange("AT+IH?", reply);
    session.Forget();
    IsdnSettings record;
    ModemClockReading clock;
    SessionFlags flags;
    if (!ReadSettings(record) || (hasClock && !ReadModemClock(clock, false)) || !ReadFlags(flags) ||
        !Exchange("ATI3", reply)) {
        return session.Fail();
    }
    Record result = run.Start();
    AddSettings(result, record, flags.linkDiagnostics);
    if (hasClock) {
        result.Nested("clock", "Clock", ClockRecord(clock));
    } else if (!withoutClock) {
        result.Null("clock", "Clock", "none");
    }
    result.DeviceText("identity", "Identity", IdentityText(reply));
    session.CloseCancelled();
    run.Print(result);
    return EXIT_DONE;
}

int RunSet(CommandRun& run) {
    SettingsChange change;
    if (const int status = run.ReadArguments("", kSetOptions,
                                             [&change](int code, const std::string& value) {
                                                 return ReadChange(code, value, change);
                                             });
        status != EXIT_DONE) {
        return status;
    }
    CtlSession session(run.failures);
    if (const int status = session.Open(run.target.port); status != EXIT_DONE) return status;
    const auto reply = ReadIsdnSettingsReply(false);
    SessionFlags flags;
    if (!reply || !ReadFlags(flags)) return session.Fail();
    IsdnSettings record;
    SetIsdnSettings(record, *reply);
    // What the modem holds, which is more than a type without SPIDs shows: a refused write may
    // have left the SPIDs of the type before under it.
    IsdnSettings read = record;
    read.spid1 = reply->spid1;
    read.spid2 = reply->spid2;
    bool linkDiagnostics = flags.linkDiagnostics;
    if (std::optional<Failure> refused = Apply(change, record, linkDiagnostics)) {
        session.CloseCancelled();
        return session.Refuse(std::move(*refused));
    }
    switch (CheckIsdnSettings(record)) {
        case SettingsCheck::NoSwitchType:
            session.CloseCancelled();
            return session.Refuse(Failure(
                FailureKind::RefusedByRules,
                "the modem reports no switch type of the list; give --switch-type", "switch-type"));
        case SettingsCheck::SpidMissing:
            session.CloseCancelled();
            return session.Refuse(Failure(FailureKind::RefusedByRules,
                                          OneLine(StringText(IDS_SPIDS_MANDATORY)), "spid1"));
        case SettingsCheck::Accepted:
            break;
    }
    const IsdnSettings kept = AsReadBack(record);
    const bool changed = ChangesModem(read, flags.linkDiagnostics, kept, linkDiagnostics);
    if (change.dryRun) {
        session.CloseCancelled();
        return PrintSet(run, kept, linkDiagnostics, changed);
    }
    std::optional<int> failed;
    int stored = EXIT_DONE;
    {
        // Once begun, the write goes on to its storing with the echo on; a signal meanwhile ends
        // the program after it, and the result is then not printed.
        const ui::EndDeferral storing;
        if (WriteIsdnSettings(record) == 0) failed = session.Fail();
        // Sent whatever the writes achieved, as the page's Apply does.
        SendIzCommand();
        if (!failed && session.HasFailed()) failed = session.Fail();
        // Stored as the panel's OK after its Apply stores it, so that both leave the modem alike
        // and its stored profile with the echo on; a refusal on the way is still the result.
        stored = session.CloseStored(linkDiagnostics);
    }
    ui::throwIfEndRequested();
    if (failed) return *failed;
    if (stored != EXIT_DONE) return stored;
    return PrintSet(run, kept, linkDiagnostics, changed);
}

}  // namespace vxctl
