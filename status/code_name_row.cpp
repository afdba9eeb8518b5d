#include "status/code_name_row.h"

#include <algorithm>
#include <iterator>

namespace {

// The text of a NUL-padded field; a field filled to its end has no NUL and ends with the field.
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
    return {field, static_cast<std::size_t>(std::find(field, field + N, '\0') - field)};
}

}  // namespace

std::string_view CodeNameRow::Code() const { return FieldText(code); }

std::string_view CodeNameRow::Name() const { return FieldText(name); }

const CodeNameRow* FindCodeName(std::span<const CodeNameRow> table, std::string_view code) {
    const auto row = std::ranges::find(table, code, &CodeNameRow::Code);
    return row == table.end() ? nullptr : &*row;
}
