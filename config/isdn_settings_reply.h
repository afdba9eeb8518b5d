// Reading the ISDN settings out of the modem's "AT&V" reply.
//
// - ParseIsdnSettingsReply(text): finds the first "4=", "5=", "6=", "7=" and "ISW=" of the whole
//   text (each searched from its start). Gives nothing when any tag is missing. Otherwise each
//   value is the text between the end of its tag and the start of the next tag in the order 4,
//   5, 6, 7, "ISW", with only its digits kept; a tag that comes before its predecessor gives an
//   empty value. isw is the number read from the three characters after "ISW=": leading white
//   space skipped, an optional sign, then digits up to the first other character (none: 0).
// - KeepDigits(text): the characters 0 to 9 of text, in order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct IsdnSettingsReply {
    int isw = 0;
    std::string value4;
    std::string value5;
    std::string value6;
    std::string value7;
};

std::optional<IsdnSettingsReply> ParseIsdnSettingsReply(std::string_view text);
std::string KeepDigits(std::string_view text);
