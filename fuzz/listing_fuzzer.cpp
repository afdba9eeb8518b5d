// Feeds arbitrary replies to the memory listing reader and to both listing decoders.
//
// Input: byte 0 the start position (-16..239), byte 1 the start column (0..7), byte 2 the field
// size (0..63), byte 3 the field kind (odd: length-prefixed); the rest is the reply. Besides the
// sanitizers' checks, the reader's contract is checked on every input and a breach aborts.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "status/dump_field.h"
#include "status/line_status_record.h"
#include "status/status_flags.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

void CheckField(std::string_view reply, DumpCursor start, unsigned size, bool lengthPrefixed) {
    DumpCursor cursor = start;
    const std::string shown = ReadDumpField(
        reply, cursor, size, lengthPrefixed ? FieldLayout::LengthPrefixed : FieldLayout::Plain);
    const unsigned dataBytes = lengthPrefixed && size > 0 ? size - 1 : size;
    Require(shown.size() <= 2 * dataBytes);
    const int crossed = (start.column + static_cast<int>(size)) / 8;
    Require(cursor.position == start.position + 3 * static_cast<int>(size) + 8 * crossed);
    Require(cursor.column == (start.column + static_cast<int>(size)) % 8);
    // A plain field that the reply holds completely is shown completely.
    if (!lengthPrefixed && start.position >= 0 &&
        static_cast<std::size_t>(start.position + 3 * static_cast<int>(size) + 8 * crossed) <=
            reply.size()) {
        Require(shown.size() == 2 * size);
    }
}

void CheckDecoders(std::string_view reply) {
    int lines = 0;
    DecodeLineStatusRecord(reply, [&](const std::string& line) {
        Require(line.find('\t') != std::string::npos);
        ++lines;
    });
    Require(lines == 15);
    int rows = 0;
    DecodeStatusFlags(reply, [&](const std::string& row) {
        Require(row.starts_with("Flag " + std::to_string(rows) + ":\t") && row.size() <= 10);
        ++rows;
    });
    Require(rows == STATUS_FLAG_COUNT);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const DumpCursor start{static_cast<int>(data[0]) - 16, data[1] % 8};
    const unsigned fieldSize = data[2] % 64;
    const bool lengthPrefixed = (data[3] & 1) != 0;
    // The reply views the fuzzer's own exact-size copy, so any read past it is caught.
    const std::string_view reply(reinterpret_cast<const char*>(data + 4), size - 4);
    CheckField(reply, start, fieldSize, lengthPrefixed);
    CheckDecoders(reply);
    return 0;
}
