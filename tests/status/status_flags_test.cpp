/*
 * Checks that DecodeStatusFlags shows four labelled lines for a full, a cut and an empty reply.
 */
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
    // The row holds eight bytes, so that 77 to AA would show up if the decoder went past the
    // fourth.
    const std::string reply =
        MemoryListing({"4A", "00", "C0", "1C", "77", "88", "99", "AA"}, 0x00E2) + "\r\nOK\r\n";
    EXPECT_THAT(Decode(reply),
                ElementsAre("Flag 0:\t4A", "Flag 1:\t00", "Flag 2:\tC0", "Flag 3:\t1C"));
}

TEST(DecodeStatusFlags, MissingBytesShowTheirLabelAlone) {
    // The reply ends in the middle of the third byte, whose one digit is still shown.
    EXPECT_THAT(Decode("\r\n00E2: 4A 00 C"),
                ElementsAre("Flag 0:\t4A", "Flag 1:\t00", "Flag 2:\tC", "Flag 3:\t"));
    EXPECT_THAT(Decode(""), ElementsAre("Flag 0:\t", "Flag 1:\t", "Flag 2:\t", "Flag 3:\t"));
}

}  // namespace
