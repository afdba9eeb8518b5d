// The session flags out of the status flag display row.
#include "status/session_flags.h"

#include <gtest/gtest.h>

#include <string>

namespace sessiontest {
namespace {

// A display row with flag byte 2's high digit and flag byte 3's low digit as given.
std::string FlagsRow(char flag2High, char flag3Low) {
    // The address part takes 8 characters and the two zero bytes 6, so flag2High lands at index 14
    // and flag3Low at index 18.
    return std::string("\r\n00E2: 00 00 ") + flag2High + "0 0" + flag3Low +
           " 00 00 00 00  ........\r\n\r\nOK\r\n";
}

TEST(SessionFlagsTest, LineFlagsComeFromTheHighDigitOfFlagByte2) {
    struct Case {
        char digit;
        bool noPrimary;
        bool noSecondary;
    };
    // The 8 in the digit means no primary line and the 4 no secondary line: 'C' is 8 + 4 and sets
    // both, '9' is 8 + 1 and sets the first alone. Lower case counts as well, and characters that
    // are no hex digit set nothing.
    const Case cases[] = {{'9', true, false}, {'4', false, true},  {'C', true, true},
                          {'8', true, false}, {'0', false, false}, {'F', true, true},
                          {'c', true, true},  {'G', false, false}, {' ', false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digit);
        const SessionFlags flags = ReadSessionFlags(FlagsRow(c.digit, '0'));
        EXPECT_EQ(flags.noPrimaryLine, c.noPrimary);
        EXPECT_EQ(flags.noSecondaryLine, c.noSecondary);
        EXPECT_FALSE(flags.linkDiagnostics);
    }
}

TEST(SessionFlagsTest, LinkDiagnosticsComesFromBit2OfFlagByte3sLowDigit) {
    for (char digit : std::string("0123456789ABCDEF")) {
        SCOPED_TRACE(digit);
        // 'C' becomes 12, which holds the 4, while 'B' becomes 11 (8 + 2 + 1), which does not.
        const int value = digit <= '9' ? digit - '0' : digit - 'A' + 10;
        const SessionFlags flags = ReadSessionFlags(FlagsRow('0', digit));
        EXPECT_EQ(flags.linkDiagnostics, (value & 4) != 0);
        EXPECT_FALSE(flags.noPrimaryLine);
        EXPECT_FALSE(flags.noSecondaryLine);
    }
}

TEST(SessionFlagsTest, ShortReplySetsNoFlag) {
    for (const std::string& reply :
         {std::string(), std::string("\r\n00E2: 00 00 C"), FlagsRow('C', 'F').substr(0, 18)}) {
        SCOPED_TRACE(testing::PrintToString(reply));
        const SessionFlags flags = ReadSessionFlags(reply);
        EXPECT_FALSE(flags.linkDiagnostics);
        // Only the empty reply ends before index 14. The other two, 15 and 18 characters long,
        // still carry the 'C' there and set both line flags, but lack index 18.
        EXPECT_EQ(flags.noPrimaryLine, reply.size() > 14);
        EXPECT_EQ(flags.noSecondaryLine, reply.size() > 14);
    }
}

}  // namespace
}  // namespace sessiontest
