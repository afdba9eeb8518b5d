/*
 * Works out the date and time from a setting and the time-base reading it was made at, so nothing
 * has to tick. read() adds the elapsed whole minutes to the setting without changing it. set()
 * starts from what read() gives, replaces one field and stores the result with a new base.
 */
#include "sim/modem_clock.h"

namespace sim {

namespace {

int daysIn(int month) {
    static constexpr int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return days[(month - 1) % 12];
}

}  // namespace

ClockSetting ModemClock::read(std::uint64_t nowMs) const {
    ClockSetting t = setting_;
    // Counts minutes since midnight of the set day. Set to 30 April 23:59 and read two minutes
    // later, this is 1439 + 2 = 1441: one day and 00:01, so 1 May.
    const std::uint64_t minutes = (nowMs - baseMs_) / 60000 + static_cast<std::uint64_t>(t.minute) +
                                  60 * static_cast<std::uint64_t>(t.hour);
    t.minute = static_cast<int>(minutes % 60);
    t.hour = static_cast<int>(minutes / 60 % 24);
    // A year of this clock is 366 days; whole years change nothing.
    std::uint64_t days = minutes / (60 * 24) % 366;
    for (; days > 0; --days) {
        if (++t.day > daysIn(t.month)) {
            t.day = 1;
            t.month = t.month % 12 + 1;
        }
    }
    return t;
}

bool ModemClock::set(Field field, int value, std::uint64_t nowMs) {
    // The elapsed time must be in t before baseMs_ moves, or the other fields would fall back to
    // the old setting.
    ClockSetting t = read(nowMs);
    switch (field) {
        case Field::hour:
            if (value < 0 || value > 23) return false;
            t.hour = value;
            break;
        case Field::minute:
            if (value < 0 || value > 59) return false;
            t.minute = value;
            break;
        case Field::day:
            if (value < 1 || value > 31) return false;
            t.day = value;
            break;
        case Field::month:
            if (value < 1 || value > 12) return false;
            t.month = value;
            break;
    }
    setting_ = t;
    baseMs_ = nowMs;
    return true;
}

}  // namespace sim
