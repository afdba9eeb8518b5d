// Feeds arbitrary clock query replies to the clock field reader and its month display. Besides
// the sanitizers' checks: every field is two characters, the reply's own two when the second is a
// digit, and the month display is a month's name or the field unchanged.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/clock_field.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

bool IsMonthName(const std::string& text) {
    for (const char* name : {"January", "February", "March", "April", "May", "June", "July",
                             "August", "September", "October", "November", "December"}) {
        if (text == name) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const std::string field = ParseClockField(reply);
    Require(field.size() == 2);
    if (size >= 4 && std::isdigit(static_cast<unsigned char>(reply[3])))
        Require(field == reply.substr(2, 2));
    const std::string month = MonthDisplayText(field);
    Require(month == field || IsMonthName(month));
    // A whole reply as the month text: a name only for a number 1 to 12, else the text itself.
    const std::string shown = MonthDisplayText(std::string(reply));
    Require(shown == reply || IsMonthName(shown));
    return 0;
}
