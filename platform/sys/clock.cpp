/*
 * Reads the system's monotonic and calendar clocks, waits on them, and turns calendar seconds into
 * local time and formatted text. Callers reach a clock through clock(), which returns the one a
 * ClockScope installed in the shared pointer, or else a single RealClock. Pacing waits and input
 * deadlines use the monotonic clock, so setting the calendar clock does not disturb them. For
 * text, epochSeconds() feeds localTime(), whose broken-down result goes to formatTime().
 */
#include "platform/sys/clock.h"

#include <cerrno>
#include <ctime>
#include <string_view>

namespace plat {

namespace {

constexpr std::int64_t kNsPerMs = 1000000;
// clock_nanosleep wakes late by up to a scheduler tick; sleep to this much before the deadline
// and spin the rest.
constexpr std::int64_t kSpinNs = 200000;

std::int64_t readNs(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

RealClock& realClock() {
    // Built on first use, so code that runs during static initialisation can already call clock().
    static RealClock instance;
    return instance;
}

// Null stands for the real clock. The pointer does not own its clock, so an installed one must
// outlive its scope.
Clock* current = nullptr;

}  // namespace

std::int64_t Clock::epochSeconds() {
    const std::int64_t ms = epochMs();
    // Rounds down before 1970 too, where plain division would round towards zero: -1500 ms gives
    // -(2499 / 1000) = -2, and -1000 ms gives -(1999 / 1000) = -1.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

std::uint64_t RealClock::monotonicMs() {
    return static_cast<std::uint64_t>(readNs(CLOCK_MONOTONIC) / kNsPerMs);
}

std::int64_t RealClock::epochMs() { return readNs(CLOCK_REALTIME) / kNsPerMs; }

void RealClock::sleepMs(std::uint32_t ms, CallSite) {
    const std::int64_t deadline =
        readNs(CLOCK_MONOTONIC) + static_cast<std::int64_t>(ms) * kNsPerMs;
    const std::int64_t wake = deadline - kSpinNs;
    // Skipped when the wait is shorter than the spin margin. A wait of 5 ms sleeps about 4.8 ms
    // and spins the last 0.2 ms; 0 ms does neither.
    if (wake > readNs(CLOCK_MONOTONIC)) {
        const timespec at{static_cast<time_t>(wake / 1000000000),
                          static_cast<long>(wake % 1000000000)};
        // The wake time is absolute, so sleeping again after a signal does not lengthen the wait.
        // clock_nanosleep returns its error instead of setting errno, which is why retryOnEintr
        // would not fit here.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
    }
    while (readNs(CLOCK_MONOTONIC) < deadline) {
    }
}

bool RealClock::waitForInput(std::uint64_t deadlineMs,
                             const std::function<void(std::uint64_t ms)>& wait, CallSite) {
    const std::uint64_t now = monotonicMs();
    // "No deadline" passes through as it is, and a deadline already gone becomes 0, since the
    // unsigned subtraction would wrap to an enormous wait. At 1000, a deadline of 1250 waits at
    // most 250 ms and one of 900 only looks.
    wait(deadlineMs == UINT64_MAX ? UINT64_MAX : deadlineMs > now ? deadlineMs - now : 0);
    return true;
}

Clock& clock() { return current != nullptr ? *current : realClock(); }

// Remembering the clock it displaced lets scopes nest; they must end in the reverse order of their
// creation for the right one to come back.
ClockScope::ClockScope(Clock& c) : previous_(current) { current = &c; }

ClockScope::~ClockScope() { current = previous_; }

LocalTime localTime(std::int64_t epochSeconds) {
    // localtime_r need not read the TZ setting itself, so it is done here on every call.
    tzset();
    const time_t t = static_cast<time_t>(epochSeconds);
    tm parts{};
    if (localtime_r(&t, &parts) == nullptr) {
        // A time that cannot be expressed as local time is given in UTC instead.
        gmtime_r(&t, &parts);
    }
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                     parts.tm_min,         parts.tm_sec,     parts.tm_wday, parts.tm_yday};
}

namespace {

constexpr const char* kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

const char* weekdayName(int weekday) {
    // The abbreviated forms cut names with substr(0, 3), which accepts shorter text, so "?" stays
    // "?" there too.
    return weekday >= 0 && weekday < 7 ? kWeekdays[weekday] : "?";
}

const char* monthName(int month) { return month >= 1 && month <= 12 ? kMonths[month - 1] : "?"; }

void appendNumber(std::string& out, int value, int width, char pad) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // The sign comes before the padding and does not count towards width: -5 with width 2 and '0'
    // gives "-05". Longer numbers are not cut.
    if (value < 0) out += '-';
    for (int i = static_cast<int>(digits.size()); i < width; ++i) out += pad;
    out += digits;
}

}  // namespace

std::string formatTime(const char* format, const LocalTime& t) {
    std::string out;
    for (const char* p = format; *p != '\0'; ++p) {
        // A lone '%' at the end of the format is copied, which also keeps the step below from
        // running past the terminating zero.
        if (*p != '%' || p[1] == '\0') {
            out += *p;
            continue;
        }
        const char c = *++p;
        switch (c) {
            case 'A':
                out += weekdayName(t.weekday);
                break;
            case 'a':
                out += std::string_view(weekdayName(t.weekday)).substr(0, 3);
                break;
            case 'B':
                out += monthName(t.month);
                break;
            case 'b':
                out += std::string_view(monthName(t.month)).substr(0, 3);
                break;
            case 'd':
                appendNumber(out, t.day, 2, '0');
                break;
            case 'e':
                appendNumber(out, t.day, 2, ' ');
                break;
            case 'H':
                appendNumber(out, t.hour, 2, '0');
                break;
            case 'I':
                // Hours 0 and 12 both show as 12, and 13 shows as 01.
                appendNumber(out, t.hour % 12 == 0 ? 12 : t.hour % 12, 2, '0');
                break;
            case 'M':
                appendNumber(out, t.minute, 2, '0');
                break;
            case 'S':
                appendNumber(out, t.second, 2, '0');
                break;
            case 'Y':
                appendNumber(out, t.year, 1, '0');
                break;
            case 'y':
                // Adding 100 keeps the result in 0..99 for negative years: -1 gives 99.
                appendNumber(out, ((t.year % 100) + 100) % 100, 2, '0');
                break;
            case 'm':
                appendNumber(out, t.month, 2, '0');
                break;
            case 'j':
                appendNumber(out, t.yearDay + 1, 3, '0');
                break;
            case 'p':
                out += t.hour < 12 ? "AM" : "PM";
                break;
            case '%':
                out += '%';
                break;
            default:
                out += '%';
                out += c;
                break;
        }
    }
    return out;
}

}  // namespace plat
