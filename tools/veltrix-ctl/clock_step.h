// ClockInStep(clock, now): whether the modem's clock shows the local time now: the same minute,
// or the minute before it, since the modem keeps no seconds and starts a minute when it is set.
// Minutes are counted in the modem's calendar, which has no year (February has 29 days), so a
// clock a minute behind across New Year is in step. A field that is not a number in its range
// (the modem's own "00" month, for instance) is never in step.
#pragma once

#include "config/modem_clock.h"
#include "platform/sys/clock.h"

namespace vxctl {

bool ClockInStep(const ModemClockReading& clock, const plat::LocalTime& now);

}  // namespace vxctl
