// A command's result as one ordered record, shown to people as aligned text and to programs as
// one JSON object.
//
// Every member has a JSON key and a label for people. Text() puts each member on a line of its
// own, "label:" padded to the longest label of its record (and its value after two blanks), a
// nested record indented below its label, a list of records one indented block after the other,
// or one indented line each for records with a summary. Json() is one line without
// blanks between tokens; texts are escaped as JSON asks, and bytes outside ASCII (the modem's
// texts are 8-bit) are written as \u00XX, read as Latin-1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vxctl {

class Record {
public:
    Record& Text(std::string_view key, std::string_view label, std::string_view value);
    Record& Number(std::string_view key, std::string_view label, std::int64_t value);
    // A truth value, shown to people as whenTrue or whenFalse.
    Record& Flag(std::string_view key, std::string_view label, bool value,
                 std::string_view whenTrue, std::string_view whenFalse);
    // No value (null in JSON), shown to people as shown.
    Record& Null(std::string_view key, std::string_view label, std::string_view shown);
    // A record within the record; with shown, people see that one line instead of its members.
    Record& Nested(std::string_view key, std::string_view label, Record value,
                   std::string_view shown = {});
    Record& List(std::string_view key, std::string_view label, std::vector<Record> items);
    Record& Texts(std::string_view key, std::string_view label,
                  const std::vector<std::string>& values);
    // The one line people see for this record where it is an item of a list.
    Record& Summary(std::string summary);

    std::string Text(int indent = 0) const;
    std::string Json() const;

private:
    struct Member {
        std::string key;
        std::string label;
        std::string json;   // the value as JSON, for plain members
        std::string shown;  // the value for people, for plain members
        std::vector<Record> records;
        enum class Kind { Plain, Nested, Summed, List } kind = Kind::Plain;
    };
    Record& Plain(std::string_view key, std::string_view label, std::string json,
                  std::string shown);

    std::vector<Member> members_;
    std::string summary_;
};

std::string JsonString(std::string_view text);

}  // namespace vxctl
