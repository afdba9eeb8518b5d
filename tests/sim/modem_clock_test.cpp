/*
 * Checks the arithmetic of a wall clock that has a month, day, hour and minute but no year. A
 * clock is built from a setting and the millisecond time at which it held, and each read passes
 * the present time, so no test has to wait. The tests cover carrying from minute up to month,
 * range checks on single fields, the restart of the minute when a field is set, and a day that its
 * month lacks.
 */
#include "sim/modem_clock.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

constexpr std::uint64_t minute = 60000;

TEST(ModemClock, RunsWithTheTimeBaseAndCarriesIntoTheNextMonth) {
    struct Case {
        ClockSetting start;
        std::uint64_t elapsedMs;
        ClockSetting expected;
    };
    // There is no year to tell leap years by, so February has 29 days: 2/28 at 23:59 goes to 2/29,
    // and one day later to 3/1. The last row therefore needs 366 days, 31,622,400,000 ms, to come
    // round to the same date, which is more than 32 bits can hold.
    const Case cases[] = {
        {{3, 2, 14, 5}, 59999, {3, 2, 14, 5}},
        {{3, 2, 14, 5}, minute, {3, 2, 14, 6}},
        {{3, 2, 14, 59}, minute, {3, 2, 15, 0}},
        {{3, 2, 23, 59}, minute, {3, 3, 0, 0}},
        {{4, 30, 23, 59}, minute, {5, 1, 0, 0}},
        {{2, 28, 23, 59}, minute, {2, 29, 0, 0}},
        {{2, 29, 23, 59}, minute, {3, 1, 0, 0}},
        {{12, 31, 23, 59}, minute, {1, 1, 0, 0}},
        {{1, 1, 0, 0}, 366ull * 24 * 60 * minute, {1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start.month) + "/" + std::to_string(c.start.day) + " +" +
                     std::to_string(c.elapsedMs));
        // The base of 1000 is not zero, so a read that took the time as it stands, instead of the
        // time since the base, would turn the 59999 row into 60999 ms and show a minute too many.
        const ModemClock clock(c.start, 1000);
        const ClockSetting t = clock.read(1000 + c.elapsedMs);
        EXPECT_EQ(t.month, c.expected.month);
        EXPECT_EQ(t.day, c.expected.day);
        EXPECT_EQ(t.hour, c.expected.hour);
        EXPECT_EQ(t.minute, c.expected.minute);
    }
}

TEST(ModemClock, RefusesOutOfRangeValuesAndKeepsItsSetting) {
    struct Case {
        ModemClock::Field field;
        int value;
        bool accepted;
    };
    // A field is checked against its own range and not against the rest of the setting: day 31 is
    // accepted although the clock stands in June, which has 30 days.
    const Case cases[] = {
        {ModemClock::Field::hour, 0, true},    {ModemClock::Field::hour, 23, true},
        {ModemClock::Field::hour, 24, false},  {ModemClock::Field::hour, -1, false},
        {ModemClock::Field::minute, 59, true}, {ModemClock::Field::minute, 60, false},
        {ModemClock::Field::day, 1, true},     {ModemClock::Field::day, 31, true},
        {ModemClock::Field::day, 0, false},    {ModemClock::Field::day, 32, false},
        {ModemClock::Field::month, 12, true},  {ModemClock::Field::month, 0, false},
        {ModemClock::Field::month, 13, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.field)) + "=" + std::to_string(c.value));
        ModemClock clock({6, 15, 12, 30}, 0);
        EXPECT_EQ(clock.set(c.field, c.value, 0), c.accepted);
        const ClockSetting t = clock.read(0);
        const int got = c.field == ModemClock::Field::hour     ? t.hour
                        : c.field == ModemClock::Field::minute ? t.minute
                        : c.field == ModemClock::Field::day    ? t.day
                                                               : t.month;
        // These are the values of the setting built above, so a refused value must leave the field
        // as it was, neither clamped nor zeroed.
        const int unchanged = c.field == ModemClock::Field::hour     ? 12
                              : c.field == ModemClock::Field::minute ? 30
                              : c.field == ModemClock::Field::day    ? 15
                                                                     : 6;
        EXPECT_EQ(got, c.accepted ? c.value : unchanged);
    }
}

TEST(ModemClock, SettingAFieldRestartsTheMinuteAndKeepsTheOthersRunning) {
    ModemClock clock({3, 2, 14, 5}, 0);
    ASSERT_TRUE(clock.set(ModemClock::Field::minute, 10, 90 * minute + 30000));  // at 15:35:30
    EXPECT_EQ(clock.read(90 * minute + 30000).hour, 15);
    // Setting the minute at 15:35:30 gives 15:10:00 with the seconds back at zero. This read comes
    // 59,999 ms after the set and still shows 10; the next, a millisecond later, shows 11. Had the
    // old 30 seconds been kept, the minute would have turned 30 seconds early.
    EXPECT_EQ(clock.read(91 * minute + 29999).minute, 10);
    EXPECT_EQ(clock.read(91 * minute + 30000).minute, 11);
}

TEST(ModemClock, KeepsADayTheMonthLacksUntilTheNextDayBegins) {
    // The utility sets minute, hour, day, month in this order: day 31 arrives while the month is
    // still one with 30 days.
    ModemClock clock({4, 10, 23, 0}, 0);
    ASSERT_TRUE(clock.set(ModemClock::Field::day, 31, 0));
    // Changing the month must leave the day alone. If April had cut 31 down to 30, the clock would
    // now show May 30.
    ASSERT_TRUE(clock.set(ModemClock::Field::month, 5, 0));
    EXPECT_EQ(clock.read(0).day, 31);
    EXPECT_EQ(clock.read(0).month, 5);
    // Here the month is not corrected in time. April 31 stands until midnight and then goes to May
    // 1, just as April 30 would.
    ModemClock april({4, 31, 23, 59}, 0);
    EXPECT_EQ(april.read(minute).month, 5);
    EXPECT_EQ(april.read(minute).day, 1);
}

}  // namespace
}  // namespace sim
