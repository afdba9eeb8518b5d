// Case-insensitive comparison of ASCII names (port names, registry key and value names), as
// Windows compares them; bytes outside ASCII compare as they are. Hexadecimal digits. UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace plat {

bool equalsNoCase(char a, char b);
bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);
// Orders as Windows lists registry subkeys: by the upper-cased bytes, so "_" comes after the
// letters. compareNoCase: below 0, 0 or above 0 as a comes before, with or after b.
bool lessNoCase(std::string_view a, std::string_view b);
int compareNoCase(std::string_view a, std::string_view b);
// The name with its ASCII letters upper-cased: equal for names that equalsNoCase finds equal.
std::string foldCase(std::string_view name);

// The value of a hexadecimal digit (0-9, A-F, a-f), -1 for any other character.
int hexDigitValue(char c);

}  // namespace plat

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// UTF-16LE bytes to UTF-8; false (out unchanged) for an odd length or a broken surrogate pair.
bool utf16leToUtf8(const std::uint8_t* data, std::size_t size, std::string& out);
// True when text is strict UTF-8 (no overlong forms, surrogates or code points above U+10FFFF).
bool isUtf8(std::string_view text);
// UTF-8 to UTF-16LE bytes; bytes that are not strict UTF-8 are taken as Latin-1, so the result is
// always valid UTF-16.
std::vector<std::uint8_t> utf8ToUtf16le(std::string_view text);

}  // namespace plat
