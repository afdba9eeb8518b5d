/*
 * Checks both directions between the modem's switch code and the record's index: SetIsdnSettings
 * fills a record from parsed values, and switchBit gives the single bit for an index. The way back
 * loses detail, since code 24 becomes index 4, whose bit is 16.
 */
#include "config/isdn_settings.h"

#include <gtest/gtest.h>

#include "config/isdn_settings_reply.h"

namespace {

// The index is the position of the highest set bit: 24 is 11000 in binary and gives 4. Code 0 is
// the exception and gives 1; negative codes give NO_SWITCH_INDEX. SPIDs are cleared for exactly
// 16, 32, 64 and 128, so 24 and 256 keep them.
TEST(SetIsdnSettings, TakesTheReportedCodeAndClearsSpidsOnlyForTheExactNoSpidCodes) {
    struct Case {
        int isw;
        int wantIndex;
        bool wantSpids;
    };
    const Case cases[] = {
        // 1 is "Automatic", as the page writes it; 0 stands for the first real type.
        {0, 1, true},
        {1, 0, true},
        {2, 1, true},
        {3, 1, true},
        {4, 2, true},
        {7, 2, true},
        {8, 3, true},
        {15, 3, true},
        {16, 4, false},
        {24, 4, true},
        {31, 4, true},
        {32, 5, false},
        {63, 5, true},
        {64, 6, false},
        {127, 6, true},
        {128, 7, false},
        {255, 7, true},
        {256, 8, true},
        {511, 8, true},
        {512, 9, true},
        {999, 9, true},
        {-1, NO_SWITCH_INDEX, true},
        {-16, NO_SWITCH_INDEX, true},
        {-99, NO_SWITCH_INDEX, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isw);
        IsdnSettings record;
        // Set to a value other than the default, to show that SetIsdnSettings leaves this field as
        // it was.
        record.pointToPoint = 1;

        SetIsdnSettings(record, {c.isw, "5551234", "01555123400", "5551235", "01555123500"});

        EXPECT_EQ(record.switchIndex, c.wantIndex);
        EXPECT_EQ(record.number1, "5551234");
        EXPECT_EQ(record.number2, "5551235");
        EXPECT_EQ(record.spid1, c.wantSpids ? "01555123400" : "");
        EXPECT_EQ(record.spid2, c.wantSpids ? "01555123500" : "");
        EXPECT_EQ(record.pointToPoint, 1);
    }
}

TEST(IsdnSettings, SwitchBitIsOneShiftedBySwitchIndex) {
    struct Case {
        int index;
        std::uint32_t bit;
    };
    // NO_SWITCH_INDEX must yield no bit at all, not a shift by its value.
    const Case cases[] = {{0, 1}, {1, 2}, {4, 16}, {7, 128}, {9, 512}, {NO_SWITCH_INDEX, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        IsdnSettings record;
        record.switchIndex = c.index;
        EXPECT_EQ(record.switchBit(), c.bit);
    }
    const IsdnSettings created;
    EXPECT_EQ(created.switchIndex, 0);
    EXPECT_EQ(created.pointToPoint, 0);
    EXPECT_TRUE(created.number1.empty() && created.spid1.empty() && created.number2.empty() &&
                created.spid2.empty());
}

}  // namespace
