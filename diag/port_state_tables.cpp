/*
 * Turns a state code into its display text and an up flag, with the tables supplying only the
 * text.
 */
#include "diag/port_state_tables.h"

const std::array<CodeNameRow, 4> Layer1StateTable{{
    {"01", "Deactivated"},
    {"02", "Awaiting Activation"},
    {"03", "Awaiting Deactivation"},
    {"04", "Active"},
}};

const std::array<CodeNameRow, 4> Layer2StateTable{{
    {"01", "Connection Released"},
    {"02", "TEI requested"},
    {"03", "Awaiting Release"},
    {"04", "Connection Establish"},
}};

std::string StateName(std::span<const CodeNameRow> table, std::string_view code) {
    const CodeNameRow* row = FindCodeName(table, code);
    return row != nullptr ? std::string(row->Name()) : std::string("Unknown State");
}

// The flag comes from the code alone: "04" is up with either table, while "4" gives "Unknown
// State" and false.
PortStateRow DecodeState(std::span<const CodeNameRow> table, std::string_view code) {
    return {StateName(table, code), code == LAYER_UP_CODE};
}
