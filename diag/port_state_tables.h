// The port monitor's two state tables: the layer 1 state of the network interface and the
// layer 2 state of a line, each by its two-character code from "ATI14".
//
// - StateName(table, code) gives the name of the first row whose code equals code exactly, or
//   "Unknown State" when no row does.
// - DecodeState(table, code) gives that name and whether the code is the table's up state,
//   LAYER_UP_CODE: "Active" for layer 1, "Connection Establish" for layer 2.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "status/code_name_row.h"

inline constexpr std::string_view LAYER_UP_CODE = "04";

// One decoded state: its text and whether it is up.
struct PortStateRow {
    std::string text;
    bool up = false;

    bool operator==(const PortStateRow&) const = default;
};

extern const std::array<CodeNameRow, 4> Layer1StateTable;
extern const std::array<CodeNameRow, 4> Layer2StateTable;

std::string StateName(std::span<const CodeNameRow> table, std::string_view code);
PortStateRow DecodeState(std::span<const CodeNameRow> table, std::string_view code);
