/*
 * Pins down how the text of a settings reply becomes values. Each number or SPID is what stands
 * between its own tag and the next one, reduced to its digits, while the code after "ISW=" is read
 * as a signed number from at most three characters. Odd but complete replies must still parse; a
 * reply that lacks a tag must give no result at all. The digit filter is also tested by itself.
 */
#include "config/isdn_settings_reply.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ParseCase {
    const char* name;
    std::string text;
    IsdnSettingsReply want;
};

// Tags are searched from the start of the text, independently of each other. In "5=22 4=11 6=33"
// the first value is empty because "5=" comes before "4=", and the second runs from "5=" to "6=",
// so "22 4=11 " becomes 22411. In "6=5-5-57=" the last 7 belongs to the next tag, which leaves
// 555.
TEST(ParseIsdnSettingsReply, TakesTheDigitsBetweenTagsAndTheSwitchCode) {
    const ParseCase cases[] = {
        {"separators around every value",
         "\r\nSTORED NUMBERS\r\n&Z4= 5551234 \r\n&Z5= 01555123400 \r\n&Z6= 5551235 \r\n"
         "&Z7= 01555123500 \r\nISW=  2\r\n\r\nOK\r\n",
         {2, "5551234", "01555123400", "5551235", "01555123500"}},
        {"spaces, dashes and letters dropped",
         "4=555-12 34x5=(01) 555/7A6=5-5-57=ISW=128",
         {128, "5551234", "015557", "555", ""}},
        {"tag directly followed by the next", "4=5=6=7=ISW=8", {8, "", "", "", ""}},
        {"first occurrence of a tag wins",
         "S4=9 4=1 5=2 6=3 7=4 ISW=16",
         {16, "941", "2", "3", "4"}},
        {"tag before its predecessor gives an empty value",
         "5=22 4=11 6=33 7=44 ISW=2",
         {2, "", "22411", "33", "44"}},
        {"ISW= before 7= gives an empty last value",
         "ISW=4 4=1 5=2 6=3 7=4",
         {4, "1", "2", "3", ""}},
        {"code read from three characters only", "4=5=6=7=ISW=1289", {128, "", "", "", ""}},
        {"leading blanks skipped", "4=5=6=7=ISW= 64", {64, "", "", "", ""}},
        {"blanks or letters give 0", "4=5=6=7=ISW=   ", {0, "", "", "", ""}},
        {"letters after digits end the number", "4=5=6=7=ISW=2AB", {2, "", "", "", ""}},
        {"negative code", "4=5=6=7=ISW=-8", {-8, "", "", "", ""}},
        {"plus sign", "4=5=6=7=ISW=+32", {32, "", "", "", ""}},
        {"code cut at the end of the reply", "4=5=6=7=ISW=3", {3, "", "", "", ""}},
        {"nothing after ISW=", "4=5=6=7=ISW=", {0, "", "", "", ""}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = ParseIsdnSettingsReply(c.text);
        // Must be an ASSERT: the lines below dereference the result, which would be undefined for
        // an empty optional.
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->switchCode, c.want.switchCode);
        EXPECT_EQ(got->number1, c.want.number1);
        EXPECT_EQ(got->spid1, c.want.spid1);
        EXPECT_EQ(got->number2, c.want.number2);
        EXPECT_EQ(got->spid2, c.want.spid2);
    }
}

// Each text but the last spoils one tag; the lower-case "isw=" shows that case matters.
TEST(ParseIsdnSettingsReply, FailsWhenAnyTagIsMissing) {
    const char* cases[] = {
        "5=2 6=3 7=4 ISW=2",
        "4=1 6=3 7=4 ISW=2",
        "4=1 5=2 7=4 ISW=2",
        "4=1 5=2 6=3 ISW=2",
        "4=1 5=2 6=3 7=4 IS=2",
        "4=1 5=2 6=3 7=4 isw=2",
        "",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseIsdnSettingsReply(text).has_value());
    }
}

TEST(KeepDigits, KeepsOnlyTheDigitsInOrder) {
    EXPECT_EQ(KeepDigits(" 0a1-2 3\r\n&Z9"), "01239");
    EXPECT_EQ(KeepDigits("no digits"), "");
    // The explicit length keeps the bytes after the embedded NUL, and splitting the literal stops
    // "\0" and "2" from merging into one octal escape. The byte 0xb3 lies outside ASCII and must
    // not pass as a digit.
    EXPECT_EQ(KeepDigits(std::string("1\0"
                                     "2\xb3",
                                     4)),
              "12");
}

}  // namespace
