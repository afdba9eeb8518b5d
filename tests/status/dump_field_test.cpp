/*
 * Checks how fields are cut out of a memory listing, where rows of eight two-digit bytes each
 * follow an eight-character row header. ReadDumpField returns the text of a field and moves a
 * cursor of position and column past it, so successive calls walk through a record. HexByteValue
 * turns two characters into the number that a length-prefixed field uses as its length. Malformed
 * lengths and replies that end early are covered too, since the cursor must move by the full field
 * size even then.
 */
#include "status/dump_field.h"

#include <gtest/gtest.h>

#include "tests/status/memory_listing.h"

namespace {

// Bytes 00 to 0F in two rows, with distinct texts so that every shown byte is recognisable.
const std::string TWO_ROWS = MemoryListing({"00", "01", "02", "03", "04", "05", "06", "07", "08",
                                            "09", "0A", "0B", "0C", "0D", "0E", "0F"});

// A record-sized field: length byte, then 18 data bytes D1 to D9, E1 to E9.
std::string LengthField(const std::string& length) {
    // The closing FF lies just past the 19-byte field, so reading one byte too many would show up
    // in the result.
    return MemoryListing({length, "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9",
                          "E1",   "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9", "FF"});
}

constexpr FieldLayout PLAIN = FieldLayout::Plain;
constexpr FieldLayout LENGTH_PREFIXED = FieldLayout::LengthPrefixed;

// One call: the field is read from reply at start, shown is the text expected back and end the
// cursor afterwards. The size counts the length byte of a length-prefixed field.
struct FieldCase {
    const char* name;
    std::string reply;
    DumpCursor start;
    unsigned size;
    FieldLayout layout;
    std::string shown;
    DumpCursor end;
};

TEST(ReadDumpField, TakesTheFieldAndMovesTheCursorPastIt) {
    // A listed byte takes 3 characters and a row header 8, so a row spans 8 * 3 + 8 = 32. Four
    // bytes from {26, 6} take columns 6 and 7, skip the header to position 40, take two more and
    // end at {46, 2}. Nineteen bytes from {8, 0} are two rows and three bytes: 8 + 64 + 9 = 81,
    // column 3. The end depends on size alone; the length byte only limits how much of the data
    // area is shown.
    const FieldCase cases[] = {
        {"plain byte", MemoryListing({"1C", "00"}), {8, 0}, 1, PLAIN, "1C", {11, 1}},
        {"length-prefixed 02 of 5",
         MemoryListing({"02", "12", "34", "56", "78", "9A"}),
         {8, 0},
         5,
         LENGTH_PREFIXED,
         "1234",
         {23, 5}},
        {"plain field from column 6 crosses the row",
         TWO_ROWS,
         {26, 6},
         4,
         PLAIN,
         "06070809",
         {46, 2}},
        {"plain field from column 7", TWO_ROWS, {29, 7}, 2, PLAIN, "0708", {43, 1}},
        {"length byte in column 7 is followed by the skip",
         TWO_ROWS,
         {29, 7},
         4,
         LENGTH_PREFIXED,
         "08090A",
         {49, 3}},
        {"length 00 shows nothing, consumes all",
         LengthField("00"),
         {8, 0},
         19,
         LENGTH_PREFIXED,
         "",
         {81, 3}},
        {"length 0A counts as 10",
         LengthField("0A"),
         {8, 0},
         19,
         LENGTH_PREFIXED,
         "D1D2D3D4D5D6D7D8D9E1",
         {81, 3}},
        {"length 12 (18) shows all 18",
         LengthField("12"),
         {8, 0},
         19,
         LENGTH_PREFIXED,
         "D1D2D3D4D5D6D7D8D9E1E2E3E4E5E6E7E8E9",
         {81, 3}},
        {"length FF shows no more than the data area",
         LengthField("FF"),
         {8, 0},
         5,
         LENGTH_PREFIXED,
         "D1D2D3D4",
         {23, 5}},
        {"length 05 within a smaller area",
         LengthField("05"),
         {8, 0},
         4,
         LENGTH_PREFIXED,
         "D1D2D3",
         {20, 4}},
        {"length with a space is negative: all shown",
         LengthField(" 3"),
         {8, 0},
         5,
         LENGTH_PREFIXED,
         "D1D2D3D4",
         {23, 5}},
        {"length with a line break is negative: all shown",
         LengthField("\r\n"),
         {8, 0},
         4,
         LENGTH_PREFIXED,
         "D1D2D3",
         {20, 4}},
        {"non-hex letter converts by its code: 0G is 16",
         LengthField("0G"),
         {8, 0},
         19,
         LENGTH_PREFIXED,
         "D1D2D3D4D5D6D7D8D9E1E2E3E4E5E6E7",
         {81, 3}},
        {"texts are copied as they stand",
         MemoryListing({"1c", "x?"}),
         {8, 0},
         2,
         PLAIN,
         "1cx?",
         {14, 2}},
        {"size 0 consumes nothing", TWO_ROWS, {11, 1}, 0, LENGTH_PREFIXED, "", {11, 1}},
        {"empty reply", "", {8, 0}, 19, LENGTH_PREFIXED, "", {81, 3}},
        {"reply shorter than 8 characters", "\r\nDE00", {8, 0}, 3, PLAIN, "", {17, 3}},
        {"byte cut by the end adds the one character",
         "\r\nDE00: 1",
         {8, 0},
         2,
         PLAIN,
         "1",
         {14, 2}},
        {"length byte cut by the end", "\r\nDE00: 0", {8, 0}, 3, LENGTH_PREFIXED, "", {17, 3}},
        {"field runs out of reply midway", "\r\nDE00: 11 22 3", {8, 0}, 4, PLAIN, "11223", {20, 4}},
        {"cursor before the reply reads nothing there", "AB CD", {-3, 0}, 2, PLAIN, "AB", {3, 2}},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Works on a copy, since the call moves the cursor it is given.
        DumpCursor cursor = c.start;
        EXPECT_EQ(ReadDumpField(c.reply, cursor, c.size, c.layout), c.shown);
        EXPECT_EQ(cursor.position, c.end.position);
        EXPECT_EQ(cursor.column, c.end.column);
    }
}

TEST(ReadDumpField, ConsecutiveCallsTakeAdjacentFields) {
    DumpCursor cursor = MEMORY_DISPLAY_START;
    EXPECT_EQ(ReadDumpField(TWO_ROWS, cursor, 3, PLAIN), "000102");
    // Byte 03 serves as the length here, but a size of 3 leaves room for two data bytes. The
    // cursor still passes all three, so the next field starts at 06.
    EXPECT_EQ(ReadDumpField(TWO_ROWS, cursor, 3, LENGTH_PREFIXED),
              "0405");  // length 03 over 2 data bytes
    EXPECT_EQ(ReadDumpField(TWO_ROWS, cursor, 3, PLAIN), "060708");
}

TEST(ReadDumpField, EightSingleBytesEndAtTheNextRowsFirstByte) {
    DumpCursor cursor = MEMORY_DISPLAY_START;
    std::string taken;
    for (int i = 0; i < 8; ++i) taken += ReadDumpField(TWO_ROWS, cursor, 1, PLAIN);
    EXPECT_EQ(taken, "0001020304050607");
    // The header of the next row is skipped as soon as column 7 has been taken: 8 + 8 * 3 + 8 =
    // 40. The cursor thus rests on a byte, not on a row header.
    EXPECT_EQ(cursor.position, 40);
    EXPECT_EQ(cursor.column, 0);
    EXPECT_EQ(ReadDumpField(TWO_ROWS, cursor, 1, PLAIN), "08");
}

TEST(HexByteValue, ConvertsEachCharacterOnItsOwn) {
    // Digits count from '0'; other characters count as their code minus 55, which makes 'A' 10 but
    // 'c' 44 and a space -23. So "1c" is 16 + 44 = 60 and " 3" is -23 * 16 + 3 = -365. A pair that
    // is not wholly inside the reply gives 0. The literal "\xFF" "0" is split because the escape
    // would otherwise take the 0 as a further hex digit.
    const struct {
        std::string reply;
        int position;
        int value;
    } cases[] = {
        {"00", 0, 0},
        {"0A", 0, 10},
        {"12", 0, 18},
        {"FF", 0, 255},
        {"x7F", 1, 127},
        {"1c", 0, 16 + 44},
        {" 3", 0, -365},
        {"G0", 0, 256},
        {"\xFF"
         "0",
         0, 16 * 200},  // 8-bit characters count by their unsigned code
        {"1", 0, 0},
        {"12", 1, 0},
        {"12", 2, 0},
        {"12", -1, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.reply) + " at " + std::to_string(c.position));
        EXPECT_EQ(HexByteValue(c.reply, c.position), c.value);
    }
}

}  // namespace
