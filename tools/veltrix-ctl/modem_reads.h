// The readings several commands start from, made with the session's own commands and parsers.
//
// - ReadSettings(record): "AT&V" into the settings record (SetIsdnSettings), the fields the
//   selected type leaves unused emptied as the page empties them (ClearUnusedFields); false
//   after the failure was reported to the session (no answer, or a reply without its tags).
// - ReadFlags(flags): "AT!00E2" with one continuation into the session flags.
// - SwitchTypeName(record): the list item the record's switchIndex selects, "" for none.
// - AddSettings(into, record, linkDiagnostics): the record's fields as show and set print them;
//   the switch type as its wire code (0 for none) and its name.
// - ClockRecord(clock): the modem's clock as the Date and Time page shows it (the month by name).
#pragma once

#include "config/isdn_settings.h"
#include "config/modem_clock.h"
#include "status/session_flags.h"
#include "tools/veltrix-ctl/output_record.h"

namespace vxctl {

bool ReadSettings(IsdnSettings& record);
bool ReadFlags(SessionFlags& flags);
// Both, in the session's order: what the pages read before the sheet is shown.
bool ReadSettingsAndFlags(IsdnSettings& record, SessionFlags& flags);
std::string SwitchTypeName(const IsdnSettings& record);
// Its wire code; 0 where the record selects no item of the list.
std::uint32_t SwitchTypeCode(const IsdnSettings& record);
void AddSettings(Record& into, const IsdnSettings& record, bool linkDiagnostics);
Record ClockRecord(const ModemClockReading& clock);

}  // namespace vxctl
