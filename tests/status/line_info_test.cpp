/*
 * Checks the two outputs made from a line's status record: a text block with a header, and rows in
 * a list box. LineInfoTest writes a different record into each memory bank, so the result shows
 * which bank was read, and the expected rows are shared by both outputs. Failed reads are forced
 * through the fixture, and a last test reads the device's own record instead of a planted one.
 */
#include "status/line_info.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/messages.h"
#include "platform/ui/window.h"
#include "res/string_table.h"
#include "tests/status/status_view_fixture.h"

namespace statustest {
namespace {

// Builds a record of 110 zero bytes and sets the listed offsets. These must lie within 0 to 109,
// as the index is not checked.
std::vector<std::uint8_t> Record(const std::vector<std::pair<int, std::uint8_t>>& bytes) {
    std::vector<std::uint8_t> record(110, 0x00);
    for (const auto& [offset, value] : bytes) record[static_cast<std::size_t>(offset)] = value;
    return record;
}

// Line 1 in a 56K data call on B1 that was cleared normally; line 2 idle with a SPID only.
const std::vector<std::uint8_t> BANK0_RECORD = Record(
    {{0, 0x02},   {1, 0x31},   {2, 0x32},   {19, 0x01},  {20, 0x35},  {38, 0x01},  {39, 0x81},
     {94, 0x02},  {95, 0x3C},  {96, 0x01},  {99, 0x01},  {100, 0x01}, {101, 0xFF}, {102, 0x01},
     {103, 0x01}, {104, 0x10}, {105, 0x01}, {106, 0x01}, {107, 0x07}, {108, 0x04}, {109, 0x40}});
// Everything but the SPID and the TEI stays 00, which reads as Data 64K, FALSE, B2 and NONE.
const std::vector<std::uint8_t> BANK1_RECORD = Record({{0, 0x01}, {1, 0x39}, {109, 0x41}});

const std::vector<std::string> BANK0_LINES{"Line SPID:\t3132",
                                           "Line Number:\t35",
                                           "Line Call Reference:\t81",
                                           "Line EPID:\t3C01",
                                           "Layer 3 State:\t01",
                                           "Line Call Type:\tData 56K",
                                           "Originate:\tTRUE",
                                           "B Channel:\tB1",
                                           "Saw Channel ID:\tTRUE",
                                           "Line Cause:\tNORMALCALLCLEARING",
                                           "SPID Requested:\tTRUE",
                                           "Line Ready:\tTRUE",
                                           "Link State:\t07",
                                           "Layer 2 State:\t04",
                                           "Line TEI:\t40"};
// A length of 00 leaves the text after the tab empty, while one-byte state fields still show their
// 00.
const std::vector<std::string> BANK1_LINES{
    "Line SPID:\t39",    "Line Number:\t",         "Line Call Reference:\t",
    "Line EPID:\t",      "Layer 3 State:\t00",     "Line Call Type:\tData 64K",
    "Originate:\tFALSE", "B Channel:\tB2",         "Saw Channel ID:\tFALSE",
    "Line Cause:\tNONE", "SPID Requested:\tFALSE", "Line Ready:\tFALSE",
    "Link State:\t00",   "Layer 2 State:\t00",     "Line TEI:\t41"};

// The command and its 14 continuation CRs (the record's rows after the first).
std::vector<std::string> Exchange(const std::string& command) {
    std::vector<std::string> lines{command};
    // The 14 strings added by resize are empty, which is how a bare CR appears among the commands
    // sent.
    lines.resize(15);
    return lines;
}

class LineInfoTest : public StatusViewTest {
protected:
    void SetUp() override {
        StatusViewTest::SetUp();
        // Comes after the base SetUp and uses one address for both banks; only the bank number
        // tells the lines apart.
        writeMemory(0xDE00, 0, BANK0_RECORD);
        writeMemory(0xDE00, 1, BANK1_RECORD);
    }
};

TEST_F(LineInfoTest, FormatLineInfoReplacesTheTextWithTheHeaderAndTheLinesBank) {
    const struct {
        int line;
        const char* header;
        const char* command;
        const std::vector<std::string>& lines;
    } cases[] = {
        {1, "\r\nLine 1 Info:\r\n", "AT!DE00B0", BANK0_LINES},
        {2, "\r\nLine 2 Info:\r\n", "AT!DE00B1", BANK1_LINES},
        {0, "\r\nLine 2 Info:\r\n", "AT!DE00B1", BANK1_LINES},
        {3, "\r\nLine 2 Info:\r\n", "AT!DE00B1", BANK1_LINES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string expected = c.header;
        for (const std::string& line : c.lines) expected += line + "\r\n";
        // Starts with old text to show that the function replaces the string and does not append
        // to it.
        std::string out = "text of an earlier dump";
        EXPECT_TRUE(FormatLineInfo(out, c.line));
        EXPECT_EQ(out, expected);
        EXPECT_EQ(takeCommandsSent(), Exchange(c.command));
    }
}

TEST_F(LineInfoTest, FormatLineInfoAfterAFailedReadHoldsTheHeaderAlone) {
    failNextExchange();
    std::string out = "text of an earlier dump";
    EXPECT_FALSE(FormatLineInfo(out, 2));
    // The header is in place even though the read failed, so a caller that ignores the result
    // still gets a titled, empty section.
    EXPECT_EQ(out, "\r\nLine 2 Info:\r\n");
    // One box only: the exchange reports the missing response and FormatLineInfo adds no message
    // of its own.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, StringText(IDS_NO_RESPONSE));
    EXPECT_FALSE(boxes[0].busyCursor);  // the log writer shows its own
}

TEST_F(LineInfoTest, FillLineInfoListAddsOneRowPerLineAfterSettingTheTabStop) {
    EXPECT_TRUE(FillLineInfoList(listBox, 1));
    EXPECT_EQ(listRows(), BANK0_LINES);
    EXPECT_EQ(listTabStops(), std::vector<int>{80});
    EXPECT_EQ(takeCommandsSent(), Exchange("AT!DE00B0"));
    // The wait cursor must be released by the time the fill returns, or the application would stay
    // busy.
    EXPECT_EQ(AfxGetApp()->WaitCursorCount(), 0);
}

TEST_F(LineInfoTest, FillLineInfoListAfterAFailedReadLeavesTheRowsAlone) {
    // The earlier row must survive, so the list may be changed only after the read has succeeded.
    SendMessage(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("kept"));
    failNextExchange();
    EXPECT_FALSE(FillLineInfoList(listBox, 2));
    expectFailedListFill();
}

// Uses the plain fixture because LineInfoTest would overwrite the device's own record.
TEST_F(StatusViewTest, FillLineInfoListShowsTheLiveRecordOfTheDevice) {
    clock.advanceTo(clock.monotonicMs() + 30'000);  // the lines come up
    ASSERT_TRUE(FillLineInfoList(listBox, 2));
    const std::vector<std::string> rows = listRows();
    const char* const labels[] = {"Line SPID:\t",  "Line Number:\t",    "Line Call Reference:\t",
                                  "Line EPID:\t",  "Layer 3 State:\t",  "Line Call Type:\t",
                                  "Originate:\t",  "B Channel:\t",      "Saw Channel ID:\t",
                                  "Line Cause:\t", "SPID Requested:\t", "Line Ready:\t",
                                  "Link State:\t", "Layer 2 State:\t",  "Line TEI:\t"};
    // Must hold before the loop, which uses the row index for the labels too, and before row 14 is
    // read.
    ASSERT_EQ(rows.size(), std::size(labels));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]);
        // Only labels are compared, as the values depend on the state the simulated lines have
        // reached.
        EXPECT_TRUE(rows[i].starts_with(labels[i]));
    }
    EXPECT_EQ(rows[14].size(), std::string("Line TEI:\t").size() + 2);  // two listed digits
}

}  // namespace
}  // namespace statustest
