/*
 * Turns clock replies into display text by fixed positions and a bounded digit scan; input that
 * does not fit gives a fallback, not an error.
 */
#include "config/clock_field.h"

#include <array>
#include <cctype>
#include <cstddef>

namespace {

constexpr std::array<const char*, 12> kMonthNames{"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string ParseClockField(std::string_view reply) {
    if (reply.size() < 3) {
        return "00";
    }
    // "\r\n12\r\n" gives "12"; "\r\n7\r\n" has a CR at position 3 and gives "07". The size test
    // keeps a three-character reply from being read past its end.
    if (reply.size() > 3 && IsDigit(reply[3])) {
        return std::string(reply.substr(2, 2));
    }
    return std::string{'0', reply[2]};
}

std::string MonthDisplayText(const std::string& month) {
    std::size_t i = 0;
    while (i < month.size() && std::isspace(static_cast<unsigned char>(month[i])) != 0) {
        ++i;
    }
    int number = 0;  // past 12 nothing can bring it back, so stop before it overflows
    // "2024" stops at 20, which the range test rejects; text without leading digits leaves 0 and
    // is rejected too.
    for (; i < month.size() && IsDigit(month[i]) && number <= 12; ++i) {
        number = number * 10 + (month[i] - '0');
    }
    if (number >= 1 && number <= 12) {
        return kMonthNames[static_cast<std::size_t>(number - 1)];
    }
    return month;
}
