/*
 * Turns a memory display reply into labelled text, driven by the RECORD table.
 * DecodeLineStatusRecord walks the entries with one cursor, ReadDumpField takes each field's
 * characters, and ValueText words them as the entry's Shown value says. The cursor only moves
 * forward, so the order and sizes of the entries decide where every later field is read.
 */
#include "status/line_status_record.h"

#include <array>

#include "status/cause_table.h"
#include "status/dump_field.h"

namespace {

// How a field's text becomes the value shown after its label.
enum class Shown { Hidden, Hex, CallType, Truth, BChannel, Cause };

// The size counts the length byte too: 19 leaves 18 data bytes. All sizes add up to 110, the
// figure LINE_STATUS_ROWS rests on. The label may be null only for a Hidden entry.
struct RecordField {
    const char* label;
    unsigned size;
    FieldLayout layout;
    Shown shown;
};

// The record in the order it is read, offsets 0 to 109.
constexpr std::array<RecordField, 16> RECORD{{
    {"Line SPID:\t", 19, FieldLayout::LengthPrefixed, Shown::Hex},
    {"Line Number:\t", 19, FieldLayout::LengthPrefixed, Shown::Hex},
    {"Line Call Reference:\t", 16, FieldLayout::LengthPrefixed, Shown::Hex},
    {nullptr, 40, FieldLayout::Plain, Shown::Hidden},  // caller identification area
    {"Line EPID:\t", 5, FieldLayout::LengthPrefixed, Shown::Hex},
    {"Layer 3 State:\t", 1, FieldLayout::Plain, Shown::Hex},
    {"Line Call Type:\t", 1, FieldLayout::Plain, Shown::CallType},
    {"Originate:\t", 1, FieldLayout::Plain, Shown::Truth},
    {"B Channel:\t", 1, FieldLayout::Plain, Shown::BChannel},
    {"Saw Channel ID:\t", 1, FieldLayout::Plain, Shown::Truth},
    {"Line Cause:\t", 1, FieldLayout::Plain, Shown::Cause},
    {"SPID Requested:\t", 1, FieldLayout::Plain, Shown::Truth},
    {"Line Ready:\t", 1, FieldLayout::Plain, Shown::Truth},
    {"Link State:\t", 1, FieldLayout::Plain, Shown::Hex},
    {"Layer 2 State:\t", 1, FieldLayout::Plain, Shown::Hex},
    {"Line TEI:\t", 1, FieldLayout::Plain, Shown::Hex},
}};

std::string_view CallTypeText(std::string_view field) {
    if (field == "00") return "Data 64K";
    // 56K is the rate-adapted form of the same digital bearer: the next data code.
    if (field == "01") return "Data 56K";
    return "Speech";
}

// The result may be a view into field, so field must outlive its use.
std::string_view ValueText(Shown shown, const std::string& field) {
    switch (shown) {
        case Shown::CallType:
            return CallTypeText(field);
        case Shown::Truth:
            return field == "00" ? "FALSE" : "TRUE";
        case Shown::BChannel:
            return field == "01" ? "B1" : "B2";
        case Shown::Cause: {
            // A code without a row gives an empty value, and the line then shows its label alone.
            const CodeNameRow* row = FindCodeName(CauseTable, field);
            return row ? row->Name() : std::string_view{};
        }
        case Shown::Hidden:
        case Shown::Hex:
            break;
    }
    return field;
}

}  // namespace

std::string LineStatusCommand(int line) { return line == 1 ? "AT!DE00B0" : "AT!DE00B1"; }

void DecodeLineStatusRecord(std::string_view reply, const ShownLineSink& sink) {
    DumpCursor cursor = MEMORY_DISPLAY_START;
    for (const RecordField& field : RECORD) {
        // Read before the Hidden test, because the read also moves the cursor: the hidden 40 bytes
        // take it from character 218 to 378, column 6 both times.
        const std::string text = ReadDumpField(reply, cursor, field.size, field.layout);
        if (field.shown == Shown::Hidden) continue;
        std::string line = field.label;
        line += ValueText(field.shown, text);
        sink(line);
    }
}
