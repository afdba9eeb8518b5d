// The modem clock's reply fields and how the Date and Time page shows them.
//
// - ParseClockField(reply): the two-character field of a clock query reply ("AT+IH?" and the
//   like), whose value stands after the leading line end at positions 2 and 3: those two
//   characters when the one at 3 is a decimal digit, else "0" and the character at 2 (so 7 gives
//   07). A reply too short to hold a character at 2 gives "00". Always two characters.
// - MonthDisplayText(month): the month's English name when the text reads as a decimal number
//   1 to 12 (leading white space skipped, digits up to the first other character), else the
//   text unchanged (so "00", "13" and "December" stay as they are).
#pragma once

#include <string>
#include <string_view>

std::string ParseClockField(std::string_view reply);
std::string MonthDisplayText(const std::string& month);
