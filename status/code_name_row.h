// Rows of the fixed code tables (the cause table, the port monitor's state tables).
//
// A row holds a code of two ASCII characters with its NUL and a name padded with NULs, in the
// layout of the tables' storage. FindCodeName searches a table from its first row and returns the
// name of the first row whose code equals `code` exactly (case-sensitive, whole text: "1c", "1"
// or "" match no row), or nullptr when no row does; the table is never changed.
#pragma once

#include <span>
#include <string_view>

struct CodeNameRow {
    char code[3];
    char name[40];

    std::string_view Code() const;
    std::string_view Name() const;
};

const CodeNameRow* FindCodeName(std::span<const CodeNameRow> table, std::string_view code);
