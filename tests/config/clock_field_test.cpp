// The field of a clock query's reply ("AT+IH?" and the like).
#include "config/clock_field.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ClockFieldTest, FieldIsTwoCharactersAfterTheLineEnd) {
    struct Case {
        const char* reply;
        const char* field;
    };
    // A single digit is padded on the left, and a missing one gives "00"; neither case needs the
    // closing line end or the OK.
    const Case cases[] = {
        {"\r\n9\r\n\r\nOK\r\n", "09"},
        {"\r\n23\r\n\r\nOK\r\n", "23"},
        {"\r\n07\r\n\r\nOK\r\n", "07"},
        {"\r\n1", "01"},
        {"\r\n", "00"},
        {"", "00"},
    };
    for (const Case& c : cases) {
        // PrintToString escapes CR and LF, so a failure names its reply legibly.
        SCOPED_TRACE(testing::PrintToString(std::string(c.reply)));
        EXPECT_EQ(ParseClockField(c.reply), c.field);
    }
}

}  // namespace
