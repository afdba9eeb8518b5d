/*
 * Feeds timed deliveries in both directions to a Transcript and checks what comes back: command
 * lines joined across deliveries, bytes with their times, sent text and a live text mirror.
 */
#include "sim/transcript.h"

#include <gtest/gtest.h>

#include <sstream>

namespace sim {
namespace {

TEST(Transcript, GivesTheCommandLinesAcrossDeliveries) {
    Transcript t;
    t.record(0, Direction::received, 115200, "AT");
    t.record(1, Direction::sent, 115200, "AT");
    t.record(2, Direction::received, 115200, "I3\r\nAT!00E2\r\n");
    t.record(7, Direction::received, 115200, "\r");
    t.record(12, Direction::received, 115200, " ATH");
    t.record(13, Direction::received, 115200, "");
    // The LF after a CR adds nothing to the next line, so the lone CR at 7 ms completes an empty
    // one; " ATH" has no CR yet and is left out.
    EXPECT_EQ(t.receivedLines(), (std::vector<std::string>{"ATI3", "AT!00E2", ""}));
    EXPECT_EQ(t.entries().size(), 5u);
    EXPECT_EQ(t.all(Direction::sent), "AT");
    const std::vector<TimedByte> bytes = t.receivedBytes();
    ASSERT_EQ(bytes.size(), 20u);
    // The received deliveries before it hold 2 and 13 characters, so index 15 is the lone CR.
    EXPECT_EQ(bytes[15].timeMs, 7u);
    EXPECT_EQ(bytes[15].byte, '\r');
}

TEST(Transcript, MirrorsEntriesAndCompletedLinesAsText) {
    std::ostringstream out;
    Transcript t;
    t.mirrorTo(&out);
    t.record(5, Direction::received, 57600, "A");
    t.record(6, Direction::received, 57600, "T\r\n");
    t.record(9, Direction::sent, 115200, std::string("\r\nOK\"\\\x01\xff", 8));
    EXPECT_EQ(out.str(),
              "5 rx 57600 \"A\"\n"
              "6 rx 57600 \"T\\r\\n\"\n"
              "6 line \"AT\"\n"
              "9 tx 115200 \"\\r\\nOK\\\"\\\\\\x01\\xFF\"\n");
}

}  // namespace
}  // namespace sim
