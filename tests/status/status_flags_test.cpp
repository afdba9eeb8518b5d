#include "status/status_flags.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/status/memory_listing.h"

namespace {

using testing::ElementsAre;

std::vector<std::string> Decode(std::string_view reply) {
    return CollectLines(DecodeStatusFlags, reply);
}

TEST(DecodeStatusFlags, ListsTheFirstFourBytesAsTheyStand) {
    const std::string reply =
        MemoryListing({"4A", "00", "C0", "1C", "77", "88", "99", "AA"}, 0x00E2) + "\r\nOK\r\n";
    EXPECT_THAT(Decode(reply),
                ElementsAre("Flag 0:\t4A", "Flag 1:\t00", "Flag 2:\tC0", "Flag 3:\t1C"));
}

TEST(DecodeStatusFlags, MissingBytesShowTheirLabelAlone) {
    EXPECT_THAT(Decode("\r\n00E2: 4A 00 C"),
                ElementsAre("Flag 0:\t4A", "Flag 1:\t00", "Flag 2:\tC", "Flag 3:\t"));
    EXPECT_THAT(Decode(""), ElementsAre("Flag 0:\t", "Flag 1:\t", "Flag 2:\t", "Flag 3:\t"));
}

TEST(FlagBitNames, C0InFlagTwoMeansBothLinesMissing) {
    EXPECT_EQ(FlagBitNames[2][7], "NoPrimaryLine");    // 80
    EXPECT_EQ(FlagBitNames[2][6], "NoSecondaryLine");  // 40
}

TEST(BitDefinitionText, NamesEightBitsOnePerLine) {
    const struct {
        int flag;
        const char* text;
    } cases[] = {
        {0,
         "Bit0: RingPOTS\nBit1: PotsUsingSecLine\nBit2: SamplingType\nBit3: ISDNNetworkDetected\n"
         "Bit4: NetworkDeActivated\nBit5: NetworkActivated\nBit6: HookOffToOn\nBit7: HookOnToOff"},
        {1,
         "Bit0: AMD_WaitForEndFrame\nBit1: AMD_BadFrame\nBit2: ASMWAFLAG\n"
         "Bit3: AutoRedialRequested\nBit4: RingFreqFlag\nBit5: GPflag\nBit6: RingActive\n"
         "Bit7: RingModem"},
        {2,
         "Bit0: F7_DebounceFlag\nBit1: F7_ChangeofState\nBit2: F3_DebounceFlag\n"
         "Bit3: F3_ChangeofState\nBit4: HSW_DebounceFlag\nBit5: HSW_ChangeofState\n"
         "Bit6: NoSecondaryLine\nBit7: NoPrimaryLine"},
        {3,
         "Bit0: unused\nBit1: unused\nBit2: LogQstakFrames\nBit3: CallOriginate\n"
         "Bit4: SwapCallRef\nBit5: SecLineTxing_frame\nBit6: PriLineTxing_frame\n"
         "Bit7: RxFrameReady"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        EXPECT_EQ(BitDefinitionText(c.flag), c.text);
    }
}

}  // namespace
