// Reading the ISDN settings out of the modem's "AT&V" reply.
//
// - ParseIsdnSettingsReply(text): finds the first "4=", "5=", "6=", "7=" and "ISW=" of the whole
//   text (each searched from its start). Gives nothing when any tag is missing. Otherwise each
//   value is the text between the end of its tag and the start of the next tag in the order 4,
//   5, 6, 7, "ISW", with only its digits kept; a tag that comes before its predecessor gives an
//   empty value. switchCode is the number read from the three characters after "ISW=": leading
//   white space skipped, an optional sign, then digits up to the first other character (none:
//   0). The values are named for what the modem's slots hold: 4 number1, 5 spid1, 6 number2,
//   7 spid2.
// - KeepDigits(text): the characters 0 to 9 of text, in order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct IsdnSettingsReply {
    int switchCode = 0;   // "ISW=", as the modem reports it
    std::string number1;  // slot 4
    std::string spid1;    // slot 5
    std::string number2;  // slot 6
    std::string spid2;    // slot 7
};

std::optional<IsdnSettingsReply> ParseIsdnSettingsReply(std::string_view text);
std::string KeepDigits(std::string_view text);
