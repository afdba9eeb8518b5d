// Case-insensitive comparison of ASCII names (port names, registry key and value names), as
// Windows compares them; bytes outside ASCII compare as they are. Hexadecimal digits. UTF-16.
#pragma once

#include <cstdint>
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
// A hash of the name (FNV-1a of its folded bytes), the same for names equalsNoCase finds equal.
std::uint32_t hashNoCase(std::string_view name);

// The value of a hexadecimal digit (0-9, A-F, a-f), -1 for any other character.
int hexDigitValue(char c);

}  // namespace plat

#include <cstdint>
#include <functional>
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
// Each byte read as Latin-1 (a modem's 8-bit text), in UTF-8.
std::string latin1ToUtf8(std::string_view bytes);

// The code points of text, strict UTF-8 decoded; a byte that starts no sequence is itself, read as
// Latin-1, and flagged. fn(codePoint, bytes of the sequence, isUtf8) for each.
void forEachCodePoint(std::string_view text,
                      const std::function<void(std::uint32_t, std::string_view, bool)>& fn);
// What a terminal acts on instead of showing: C0 controls, DEL and C1 controls (U+0080-U+009F;
// U+009B is CSI on 8-bit terminals).
bool isControl(std::uint32_t codePoint);
// U+202A-U+202E and U+2066-U+2069, which reorder the text around them on the screen.
bool isDirectionOverride(std::uint32_t codePoint);
// U+200F and U+061C, which turn the neutral characters beside them round on the screen (the
// left-to-right mark U+200E changes nothing on a left-to-right terminal). A name may hold one;
// it is shown escaped.
bool isRightToLeftMark(std::uint32_t codePoint);

// Text made safe to write to a terminal, the one rule for every text a program prints: strict
// UTF-8 passes as it is, but for controls (isControl), direction overrides and right-to-left
// marks, which become \xNN
// for each of their bytes, as does every byte that is not strict UTF-8. appendTerminalSafe: the
// same, appended to out.
std::string terminalSafe(std::string_view text);
void appendTerminalSafe(std::string& out, std::string_view text);

}  // namespace plat
