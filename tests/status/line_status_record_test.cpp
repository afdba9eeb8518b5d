/*
 * Decodes listings of a line status record into fifteen labelled lines and checks them against a
 * realistic reply, single changed bytes and replies that end early. Decode collects the lines the
 * decoder emits, and Record builds a listing in which a case sets only the offsets it is about.
 * The record is read front to back, so a wrong size for one field would shift those after it;
 * several cases therefore place marks right at field borders. The last test covers the command
 * that selects a line's bank.
 */
#include "status/line_status_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/status/memory_listing.h"

namespace {

using testing::ElementsAre;

std::vector<std::string> Decode(std::string_view reply) {
    return CollectLines(DecodeLineStatusRecord, reply);
}

// Line 1 of a device in a call: SPID "01555123400" and number "5551234" in ASCII, call reference
// 81, a caller number in the identification area, EPID 3C 01 (the two FF after it unshown), the
// modem's echo off and its listing ended by the closing space and "OK".
const char* const LINE1_LISTING =
    "\r\nDE00: 0B 30 31 35 35 35 31 32 "
    "\r\nDE08: 33 34 30 30 00 00 00 00 "
    "\r\nDE10: 00 00 00 07 35 35 35 31 "
    "\r\nDE18: 32 33 34 00 00 00 00 00 "
    "\r\nDE20: 00 00 00 00 00 00 01 81 "
    "\r\nDE28: 00 00 00 00 00 00 00 00 "
    "\r\nDE30: 00 00 00 00 00 00 0A 35 "
    "\r\nDE38: 35 35 39 38 37 36 35 34 "
    "\r\nDE40: 33 00 00 00 00 00 00 00 "
    "\r\nDE48: 00 00 00 00 00 00 00 00 "
    "\r\nDE50: 00 00 00 00 00 00 00 00 "
    "\r\nDE58: 00 00 00 00 00 00 02 3C "
    "\r\nDE60: 01 FF FF 08 00 01 02 01 "
    "\r\nDE68: 10 00 01 03 07 40 00 00 "
    "\r\n\r\nOK\r\n";

TEST(DecodeLineStatusRecord, ShowsFifteenLabelledLinesInRecordOrder) {
    EXPECT_THAT(Decode(LINE1_LISTING),
                ElementsAre("Line SPID:\t3031353535313233343030", "Line Number:\t35353531323334",
                            "Line Call Reference:\t81", "Line EPID:\t3C01", "Layer 3 State:\t08",
                            "Line Call Type:\tData 64K", "Originate:\tTRUE", "B Channel:\tB2",
                            "Saw Channel ID:\tTRUE", "Line Cause:\tNORMALCALLCLEARING",
                            "SPID Requested:\tFALSE", "Line Ready:\tTRUE", "Link State:\t03",
                            "Layer 2 State:\t07", "Line TEI:\t40"));
}

// A record of 112 listed bytes, all 00 but the ones a case sets.
std::string Record(const std::vector<std::pair<int, std::string>>& bytes) {
    // 112 bytes fill 14 whole rows of eight, two bytes more than the record's last offset, 109,
    // needs. Texts are put in as given, so a case can also list something that is not hex.
    std::vector<std::string> record(112, "00");
    for (const auto& [offset, text] : bytes) record[static_cast<std::size_t>(offset)] = text;
    return MemoryListing(record) + "\r\nOK\r\n";
}

// Positions in the decoded output, not record offsets; the order has to match the order in which
// the lines are emitted.
enum Line { SPID, NUMBER, CALL_REF, EPID, L3, CALL_TYPE, ORIGINATE, B_CHANNEL, SAW_ID, CAUSE };

TEST(DecodeLineStatusRecord, TurnsFieldsIntoTheirValueTexts) {
    const std::string all18 = "313233343536373839414243444546474849";
    // The length is listed in hex: 12 is 18, the whole data area of the SPID.
    std::vector<std::pair<int, std::string>> spid18{{0, "12"}};
    std::vector<std::pair<int, std::string>> spidFF{{0, "FF"}};
    for (int i = 1; i <= 18; ++i) {
        // Two digits per byte: i = 2 takes the characters at 2 and 3, "32".
        const std::string byte = all18.substr(static_cast<std::size_t>(2 * (i - 1)), 2);
        spid18.emplace_back(i, byte);
        spidFF.emplace_back(i, byte);
    }
    // Lengths beyond the data area are cut to it: FF at offset 38 shows the 15 bytes 39 to 53, so
    // 99 at 53 comes after 14 zero bytes, or 28 digits. The EPID has four data bytes, 95 to 98,
    // and the 56 at 99 already belongs to the layer 3 state. Call types other than 00 and 01 read
    // as Speech, and B channels other than 01 as B2. Causes without a table row leave the value
    // empty.
    const struct {
        const char* name;
        std::vector<std::pair<int, std::string>> bytes;
        Line line;
        std::string shown;
    } cases[] = {
        {"cause 10", {{104, "10"}}, CAUSE, "Line Cause:\tNORMALCALLCLEARING"},
        {"cause 1C", {{104, "1C"}}, CAUSE, "Line Cause:\tINCOMPLETEADDRESS"},
        {"cause 13 is in no row", {{104, "13"}}, CAUSE, "Line Cause:\t"},
        {"lower-case cause 1c is in no row", {{104, "1c"}}, CAUSE, "Line Cause:\t"},
        {"call type 00", {{100, "00"}}, CALL_TYPE, "Line Call Type:\tData 64K"},
        {"call type 01", {{100, "01"}}, CALL_TYPE, "Line Call Type:\tData 56K"},
        {"call type 02", {{100, "02"}}, CALL_TYPE, "Line Call Type:\tSpeech"},
        {"call type FF", {{100, "FF"}}, CALL_TYPE, "Line Call Type:\tSpeech"},
        {"B channel 00", {{102, "00"}}, B_CHANNEL, "B Channel:\tB2"},
        {"B channel 01", {{102, "01"}}, B_CHANNEL, "B Channel:\tB1"},
        {"B channel 02", {{102, "02"}}, B_CHANNEL, "B Channel:\tB2"},
        {"originate FF", {{101, "FF"}}, ORIGINATE, "Originate:\tTRUE"},
        {"originate 00", {{101, "00"}}, ORIGINATE, "Originate:\tFALSE"},
        {"truth of a non-hex text", {{103, "0o"}}, SAW_ID, "Saw Channel ID:\tTRUE"},
        {"SPID length 00", {{0, "00"}, {1, "31"}}, SPID, "Line SPID:\t"},
        {"SPID data byte 31 stays two digits", {{0, "01"}, {1, "31"}}, SPID, "Line SPID:\t31"},
        {"SPID length 18 shows all 18", spid18, SPID, "Line SPID:\t" + all18},
        {"SPID length FF shows all 18", spidFF, SPID, "Line SPID:\t" + all18},
        {"number starts at offset 19",
         {{19, "02"}, {20, "55"}, {21, "66"}, {22, "77"}},
         NUMBER,
         "Line Number:\t5566"},
        {"call reference at offset 38, 15 data bytes",
         {{38, "FF"}, {53, "99"}},
         CALL_REF,
         "Line Call Reference:\t" + std::string(28, '0') + "99"},
        {"EPID at offset 94",
         {{94, "04"}, {95, "12"}, {98, "34"}, {99, "56"}},
         EPID,
         "Line EPID:\t12000034"},
        {"layer 3 state as listed", {{99, "1f"}}, L3, "Layer 3 State:\t1f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = Decode(Record(c.bytes));
        // Stops before lines[c.line] could reach past the end.
        ASSERT_EQ(lines.size(), 15u);
        EXPECT_EQ(lines[c.line], c.shown);
    }
}

TEST(DecodeLineStatusRecord, CallerIdentificationAreaChangesNoLine) {
    const std::vector<std::string> plain = Decode(LINE1_LISTING);
    // Fills that look like a length, a final result or blanks must not disturb the decoder; it has
    // to step over the area without interpreting it.
    for (const char* fill : {"FF", "OK", "12", "  "}) {
        SCOPED_TRACE(fill);
        std::vector<std::pair<int, std::string>> bytes{{94, "02"}, {95, "AB"}, {96, "CD"}};
        // Covers the 40 bytes 54 to 93, between the call reference and the EPID. Those two
        // neighbours are checked below because a wrong skip would show there first.
        for (int offset = 54; offset < 94; ++offset) bytes.emplace_back(offset, fill);
        const std::vector<std::string> lines = Decode(Record(bytes));
        ASSERT_EQ(lines.size(), 15u);
        EXPECT_EQ(lines[EPID], "Line EPID:\tABCD");
        EXPECT_EQ(lines[CALL_REF], "Line Call Reference:\t");
    }
}

TEST(DecodeLineStatusRecord, ShortReplyGivesTheTextsOfEmptyFields) {
    // Missing fields have empty texts, not 00: the truth fields therefore show TRUE, the call type
    // falls to Speech and the B channel to B2.
    const std::vector<std::string> empty{
        "Line SPID:\t",     "Line Number:\t",        "Line Call Reference:\t",
        "Line EPID:\t",     "Layer 3 State:\t",      "Line Call Type:\tSpeech",
        "Originate:\tTRUE", "B Channel:\tB2",        "Saw Channel ID:\tTRUE",
        "Line Cause:\t",    "SPID Requested:\tTRUE", "Line Ready:\tTRUE",
        "Link State:\t",    "Layer 2 State:\t",      "Line TEI:\t"};
    // All three replies end before position 8, where the first byte of a listing would stand.
    for (const char* reply : {"", "\r\nOK\r\n", "\r\nDE00"}) {
        SCOPED_TRACE(testing::PrintToString(reply));
        EXPECT_EQ(Decode(reply), empty);
    }
}

TEST(DecodeLineStatusRecord, ReplyEndingInsideTheRecordKeepsWhatItListed) {
    // The listing stops after row 12 (offsets 0..95): the SPID and the EPID's first byte survive.
    std::vector<std::string> bytes(96, "00");
    bytes[0] = "01";
    bytes[1] = "42";
    // Announces two EPID bytes, but the listing ends after the first, so only 77 is shown.
    bytes[94] = "02";
    bytes[95] = "77";
    const std::vector<std::string> lines = Decode(MemoryListing(bytes));
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[SPID], "Line SPID:\t42");
    EXPECT_EQ(lines[EPID], "Line EPID:\t77");
    // The call type at offset 100 lies past the end and is decoded from an empty text.
    EXPECT_EQ(lines[CALL_TYPE], "Line Call Type:\tSpeech");
    EXPECT_EQ(lines[14], "Line TEI:\t");
}

// Only 1 selects bank 0; other values, even negative ones, fall to bank 1 and are not rejected.
TEST(LineStatusCommand, ReadsBankZeroForLineOneAndBankOneOtherwise) {
    EXPECT_EQ(LineStatusCommand(1), "AT!DE00B0");
    EXPECT_EQ(LineStatusCommand(2), "AT!DE00B1");
    EXPECT_EQ(LineStatusCommand(0), "AT!DE00B1");
    EXPECT_EQ(LineStatusCommand(-7), "AT!DE00B1");
}

}  // namespace
