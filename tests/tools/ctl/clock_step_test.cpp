// Whether the modem's clock is in step with the local time, case by case.
#include "tools/veltrix-ctl/clock_step.h"

#include <gtest/gtest.h>

namespace ctltest {
namespace {

struct StepCase {
    const char* what;
    ModemClockReading modem;  // hour, minute, day, month as the modem answers them
    plat::LocalTime now;
    bool inStep;
};

// Builds a local time in 2027, a year without a February 29; the last two fields stay zero.
plat::LocalTime At(int month, int day, int hour, int minute, int second = 0) {
    return {2027, month, day, hour, minute, second, 0, 0};
}

const StepCase kCases[] = {
    {"same minute", {"14", "05", "02", "03"}, At(3, 2, 14, 5, 59), true},
    {"a minute behind", {"14", "04", "02", "03"}, At(3, 2, 14, 5), true},
    {"two minutes behind", {"14", "03", "02", "03"}, At(3, 2, 14, 5), false},
    {"a minute ahead", {"14", "06", "02", "03"}, At(3, 2, 14, 5), false},
    {"an hour behind", {"13", "05", "02", "03"}, At(3, 2, 14, 5), false},
    {"another day", {"14", "05", "03", "03"}, At(3, 2, 14, 5), false},
    {"another month", {"14", "05", "02", "04"}, At(3, 2, 14, 5), false},
    {"a minute behind over midnight", {"23", "59", "02", "03"}, At(3, 3, 0, 0), true},
    {"February 28 in a year without the 29th", {"23", "59", "28", "02"}, At(3, 1, 0, 0), false},
    {"a minute behind over New Year", {"23", "59", "31", "12"}, At(1, 1, 0, 0), true},
    {"on February 29", {"00", "00", "29", "02"}, At(2, 29, 0, 0), true},
    {"the modem's own month 00", {"14", "05", "02", "00"}, At(3, 2, 14, 5), false},
    {"an hour out of range", {"24", "05", "02", "03"}, At(3, 2, 14, 5), false},
    // Past each field's last value, read as the next unit's first it would be in step: it is not.
    {"the hour 24 as the next midnight", {"24", "00", "02", "03"}, At(3, 3, 0, 0), false},
    {"the minute 60 as the next hour", {"13", "60", "02", "03"}, At(3, 2, 14, 0), false},
    {"the day 32 as February 1", {"00", "00", "32", "01"}, At(2, 1, 0, 0), false},
    {"the month 13", {"00", "00", "01", "13"}, At(1, 1, 0, 0), false},
    {"not a number", {"1x", "05", "02", "03"}, At(3, 2, 14, 5), false},
};

TEST(ClockStep, TheModemsClockIsInStepWithinTheMinuteAfterTheLocalOne) {
    for (const StepCase& c : kCases) {
        // Goes on after a failed row and names it by its what.
        EXPECT_EQ(vxctl::ClockInStep(c.modem, c.now), c.inStep) << c.what;
    }
}

}  // namespace
}  // namespace ctltest
