/*
 * Pins two entries of the bit-name table, where index 7 is mask 80 hex, and BitDefinitionText's
 * whole text for flags 0 to 3.
 */
#include "res/flag_bit_names.h"

#include <gtest/gtest.h>

#include "tests/res/bit_texts.h"

namespace {

TEST(FlagBitNames, C0InFlagTwoMeansBothLinesMissing) {
    EXPECT_EQ(FlagBitNames[2][7], "NoPrimaryLine");    // 80
    EXPECT_EQ(FlagBitNames[2][6], "NoSecondaryLine");  // 40
}

TEST(BitDefinitionText, NamesEightBitsOnePerLine) {
    for (int flag = 0; flag < 4; ++flag) {
        SCOPED_TRACE(flag);
        EXPECT_EQ(BitDefinitionText(flag), BIT_TEXTS[flag]);
    }
}

}  // namespace
