// A command's result as one ordered record, shown to people as aligned text and to programs as
// one JSON object.
//
// Every member has a JSON key and a label for people. Text() puts each member on a line of its
// own, "label:" padded to the longest label of its record (and its value after two blanks), a
// nested record indented below its label, a list of records one indented block after the other,
// or one indented line each for records with a summary; every line is made terminalSafe, so that
// no byte of a modem's or anyone's text acts on the terminal. Json() is one line without blanks
// between tokens. Texts (model, port, paths, the program's own words) are UTF-8 and stay so;
// a DeviceText holds the modem's 8-bit bytes, read as Latin-1. Controls, direction overrides,
// right-to-left marks, U+2028 and U+2029 and bytes that are not UTF-8 (read as Latin-1) go as
// \uXXXX escapes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vxctl {

class Record {
public:
    Record& Text(std::string_view key, std::string_view label, std::string_view value);
    // Bytes from the modem.
    Record& DeviceText(std::string_view key, std::string_view label, std::string_view bytes);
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
