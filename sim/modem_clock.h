// The device's real-time clock: month, day, hour and minute, running with the time base.
//
// The clock knows no year, so February has 29 days. read() gives the setting at nowMs. set()
// changes one field and restarts the current minute; it returns false, changing nothing, when the
// value is out of range (hour 0..23, minute 0..59, day 1..31, month 1..12). A day the month does
// not have (31 in April) is kept until the next day begins, which is then the 1st of the next
// month.
#pragma once

#include <cstdint>

#include "sim/device_config.h"

namespace sim {

class ModemClock {
public:
    enum class Field { hour, minute, day, month };

    ModemClock(ClockSetting start, std::uint64_t nowMs) : setting_(start), baseMs_(nowMs) {}

    ClockSetting read(std::uint64_t nowMs) const;
    bool set(Field field, int value, std::uint64_t nowMs);

private:
    ClockSetting setting_;
    std::uint64_t baseMs_;
};

}  // namespace sim
