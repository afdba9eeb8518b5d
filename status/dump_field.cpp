#include "status/dump_field.h"

#include <cassert>
#include <climits>
#include <cstdint>

namespace {

// Bytes per listing row, characters per byte, characters between two rows.
constexpr int ROW_BYTES = 8;
constexpr int BYTE_CHARS = 3;
constexpr int ROW_GAP = 8;

// Wide, so that the character after the last position a cursor can hold is still a number.
bool Inside(std::string_view reply, std::int64_t position) {
    return position >= 0 && static_cast<std::uint64_t>(position) < reply.size();
}

// Not a hexadecimal digit reader: any character that is not a digit converts by its code, so a
// garbled length byte gives a number too (a negative one shows the whole field).
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return static_cast<unsigned char>(c) - 55;
}

void Advance(DumpCursor& cursor) {
    assert(cursor.column >= 0 && cursor.column < ROW_BYTES);
    assert(cursor.position <= INT_MAX - BYTE_CHARS - ROW_GAP);
    cursor.position += BYTE_CHARS;
    if (++cursor.column == ROW_BYTES) {
        cursor.position += ROW_GAP;
        cursor.column = 0;
    }
}

void AppendByteText(std::string& out, std::string_view reply, int position) {
    for (std::int64_t at = position; at < std::int64_t{position} + 2; ++at) {
        if (Inside(reply, at)) out += reply[static_cast<std::size_t>(at)];
    }
}

}  // namespace

int HexByteValue(std::string_view reply, int position) {
    if (!Inside(reply, position) || !Inside(reply, std::int64_t{position} + 1)) return 0;
    const auto at = static_cast<std::size_t>(position);
    return 16 * DigitValue(reply[at]) + DigitValue(reply[at + 1]);
}

std::string ReadDumpField(std::string_view reply, DumpCursor& cursor, unsigned size,
                          FieldLayout layout) {
    std::string shown;
    if (size == 0) return shown;
    unsigned limit = size;
    unsigned first = 0;
    if (layout == FieldLayout::LengthPrefixed) {
        // Unsigned on purpose: a negative value from a non-hex length byte shows everything.
        limit = static_cast<unsigned>(HexByteValue(reply, cursor.position));
        Advance(cursor);
        first = 1;
    }
    for (unsigned i = first; i < size; ++i) {
        if (i <= limit) AppendByteText(shown, reply, cursor.position);
        Advance(cursor);
    }
    return shown;
}
