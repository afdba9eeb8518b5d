/*
 * Reads the settings and session flags from the modem and shapes what was read into output
 * records. The Read functions talk to the modem, so the port must be open for them; the others
 * work only on values already read. SwitchTypeName decides whether a switch type counts as known,
 * and SwitchTypeCode and AddSettings follow it.
 */
#include "tools/veltrix-ctl/modem_reads.h"

#include "config/clock_field.h"
#include "config/isdn_settings_commands.h"
#include "link/at_exchange.h"
#include "status/status_flags.h"

namespace vxctl {

// Returns false with the record untouched when there is no usable reply.
bool ReadSettings(IsdnSettings& record) {
    const auto reply = ReadIsdnSettingsReply(false);
    if (!reply) return false;
    SetIsdnSettings(record, *reply);
    // As the page shows them: what the selected type has no use for is blank (a code beyond the
    // list's, "ISW=024", selects the type of its highest bit).
    ClearUnusedFields(record);
    return true;
}

bool ReadFlags(SessionFlags& flags) {
    std::string reply;
    if (!Exchange(STATUS_FLAGS_COMMAND, reply, {.continuations = STATUS_FLAGS_ROWS})) return false;
    flags = ReadSessionFlags(reply);
    return true;
}

// The flags are not asked for once the settings have failed. When only the flags fail, record is
// already filled, so use neither on false.
bool ReadSettingsAndFlags(IsdnSettings& record, SessionFlags& flags) {
    return ReadSettings(record) && ReadFlags(flags);
}

std::string SwitchTypeName(const IsdnSettings& record) {
    // The sign is tested before the cast, as -1 would become a huge index.
    if (record.switchIndex < 0 || record.switchIndex >= static_cast<int>(SWITCH_TYPE_NAMES.size()))
        return {};
    return std::string(SWITCH_TYPE_NAMES[static_cast<std::size_t>(record.switchIndex)]);
}

// Depends on the name, so that code and name agree: an index outside the list gives 0 and "",
// whatever switchBit() would return.
std::uint32_t SwitchTypeCode(const IsdnSettings& record) {
    return SwitchTypeName(record).empty() ? 0 : record.switchBit();
}

void AddSettings(Record& into, const IsdnSettings& record, bool linkDiagnostics) {
    const std::string name = SwitchTypeName(record);
    const std::uint32_t code = SwitchTypeCode(record);
    Record switchType;
    switchType.Number("code", "Code", code).Text("name", "Name", name);
    into.Nested("switchType", "Switch type", switchType,
                name.empty() ? "none" : std::to_string(code) + " (" + name + ")");
    into.DeviceText("number1", "#1", record.number1)
        .DeviceText("spid1", "SPID1", record.spid1)
        .DeviceText("number2", "#2", record.number2)
        .DeviceText("spid2", "SPID2", record.spid2)
        .Flag("pointToPoint", "Point to Point", record.pointToPoint != 0, "on", "off")
        .Flag("linkDiagnostics", "Link diagnostics", linkDiagnostics, "on", "off");
}

Record ClockRecord(const ModemClockReading& clock) {
    Record record;
    record.DeviceText("time", "Time", clock.TimeText())
        .DeviceText("day", "Day", clock.day)
        .DeviceText("month", "Month", MonthDisplayText(clock.month));
    return record;
}

}  // namespace vxctl
