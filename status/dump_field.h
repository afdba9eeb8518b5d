// The reader of the modem's hexadecimal memory listings.
//
// A listing shows every byte as two hexadecimal digits and one separator, in rows of 8; between
// the eighth byte's separator and the next row's first byte stand 8 further characters (the next
// row's address), which the reader skips unread. Counting from the byte a cursor starts at (in
// column 0), byte k therefore starts at character start + 3k + 8(k div 8).
//
// Contract:
// - ReadDumpField returns the texts of the shown bytes of one field, concatenated without
//   separators and copied as they stand (no validation), and moves the cursor past the field: by
//   exactly size bytes, whether they were shown or not. A length-prefixed field shows
//   min(L, size-1) of its size-1 data bytes, L being the HexByteValue of its first byte compared
//   as an unsigned number. A field of size 0 consumes nothing and shows nothing.
// - The reply is never read outside its text: a byte wholly outside it adds nothing, a byte cut
//   off by the end adds the one character present. Running out of reply is not an error.
// - HexByteValue converts each of the two characters on its own ('0'..'9' give 0..9, any other
//   character its 8-bit code minus 55) and returns 16 * first + second. A byte that does not lie
//   wholly inside the reply counts as 0: its length field then shows nothing, which is all the
//   reply holds there anyway, since the data bytes lie even further on.
#pragma once

#include <string>
#include <string_view>

// Where the next field of a listing starts; owned by the caller, shared by the fields of one reply.
struct DumpCursor {
    int position = 0;  // index of the first hexadecimal digit of the next byte
    int column = 0;    // bytes of the current row already consumed, 0..7
};

// Where the first byte of a memory display ("AT!" and an address) stands: after the row's address.
inline constexpr DumpCursor MEMORY_DISPLAY_START{8, 0};

// How a field's bytes are laid out: shown as they stand, or a length byte ahead of the data.
enum class FieldLayout { Plain, LengthPrefixed };

int HexByteValue(std::string_view reply, int position);

std::string ReadDumpField(std::string_view reply, DumpCursor& cursor, unsigned size,
                          FieldLayout layout);
