/*
 * Compares the modem's clock with the local time by turning both into minutes since the start of a
 * 366-day year and taking the difference modulo that year.
 */
#include "tools/veltrix-ctl/clock_step.h"

#include <array>
#include <charconv>
#include <optional>

namespace vxctl {

namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kDaysPerYear = 366;

// The first day of each month in a year with February 29.
constexpr std::array<int, 12> kDaysBeforeMonth{0,   31,  60,  91,  121, 152,
                                               182, 213, 244, 274, 305, 335};

// Takes the whole text or nothing: "07" gives 7, while "", "7 " and, for a month, "13" give no
// value.
std::optional<int> FieldValue(const std::string& text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// month must be 1 to 12, since it indexes the table.
int MinuteOfYear(int month, int day, int hour, int minute) {
    return (kDaysBeforeMonth[static_cast<std::size_t>(month - 1)] + day - 1) * kMinutesPerDay +
           hour * 60 + minute;
}

}  // namespace

bool ClockInStep(const ModemClockReading& clock, const plat::LocalTime& now) {
    const auto month = FieldValue(clock.month, 1, 12);
    const auto day = FieldValue(clock.day, 1, 31);
    const auto hour = FieldValue(clock.hour, 0, 23);
    const auto minute = FieldValue(clock.minute, 0, 59);
    if (!month || !day || !hour || !minute) return false;
    constexpr int kYear = kDaysPerYear * kMinutesPerDay;
    // Adding kYear keeps the dividend positive. Modem 12-31 23:59 against 01-01 00:00: 0 - 527039
    // + 527040 = 1, in step; a clock one minute ahead gives 527039, not in step.
    const int behind = (MinuteOfYear(now.month, now.day, now.hour, now.minute) -
                        MinuteOfYear(*month, *day, *hour, *minute) + kYear) %
                       kYear;
    return behind == 0 || behind == 1;
}

}  // namespace vxctl
