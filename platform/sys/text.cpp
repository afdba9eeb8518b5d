#include "platform/sys/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace plat {

namespace {

// Works on the unsigned byte and ignores the locale, so bytes from 0x80 up come back unchanged and
// sort after ASCII even where char is signed.
unsigned char upper(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

}  // namespace

bool equalsNoCase(char a, char b) { return upper(a) == upper(b); }

bool equalsNoCase(std::string_view a, std::string_view b) {
    // With the sizes equal, a prefix match covers the whole of both strings.
    return a.size() == b.size() && startsWithNoCase(a, b);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // The size test must come first: std::equal reads prefix.size() characters of text without
    // checking its end.
    return prefix.size() <= text.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char x, char y) { return equalsNoCase(x, y); });
}

bool lessNoCase(std::string_view a, std::string_view b) { return compareNoCase(a, b) < 0; }

int compareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    // Names that differ mostly differ late, after a prefix they share in the same case: equal
    // bytes are skipped eight at a time.
    for (std::uint64_t x = 0, y = 0; i + 8 <= n; i += 8) {
        // Copied with memcpy because string data need not be aligned for a 64-bit load. Only
        // equality is tested, so byte order does not matter.
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        // Leaves i at the start of the differing block; the byte loop below finds the exact place,
        // and also handles a tail shorter than eight bytes.
        if (x != y) break;
    }
    for (; i < n; ++i) {
        if (a[i] == b[i]) continue;
        // Zero when the bytes differ in case only, and the scan goes on. For "a" against "_" it is
        // 65 - 95 = -30, so the letter comes first.
        const int order = upper(a[i]) - upper(b[i]);
        if (order != 0) return order;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

std::string foldCase(std::string_view name) {
    std::string folded(name.size(), '\0');
    std::transform(name.begin(), name.end(), folded.begin(),
                   [](char c) { return static_cast<char>(upper(c)); });
    return folded;
}

std::uint32_t hashNoCase(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    // Unsigned arithmetic wraps modulo 2^32, which the hash relies on.
    for (const char c : name) hash = (hash ^ upper(c)) * 16777619u;
    return hash;
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const unsigned char u = upper(c);
    return u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
}

}  // namespace plat

namespace plat {

namespace {

// Expects a code point up to 0x10FFFF that is no surrogate; it checks neither, so callers must.
// U+20AC takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void appendUtf16(std::vector<std::uint8_t>& out, std::uint32_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

// The code point of the UTF-8 sequence at text[i] and its length, or 0 for none. Strict: an
// overlong form, a surrogate or a code point above U+10FFFF is no sequence, since UTF-16 could
// not carry it back.
std::size_t decodeUtf8(std::string_view text, std::size_t i, std::uint32_t& cp) {
    // The smallest code point that needs each length, indexed by length. C0 80 decodes to 0 with
    // length 2, which is below 0x80, so it is refused as overlong.
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t len = b0 < 0x80         ? 1
                      : (b0 >> 5) == 6  ? 2
                      : (b0 >> 4) == 14 ? 3
                      : (b0 >> 3) == 30 ? 4
                                        : 0;
    // Refuses a stray continuation byte and a sequence cut off by the end of text, before the loop
    // reads past it.
    if (len == 0 || i + len > text.size()) return 0;
    // The mask keeps the lead byte's payload: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
    std::uint32_t value = len == 1 ? b0 : b0 & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        value = (value << 6) | (b & 0x3F);
    }
    if (value < kSmallest[len] || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) return 0;
    cp = value;
    return len;
}

// The code point at text[i] and the length of its bytes: a strict UTF-8 sequence (utf8), else the
// byte itself read as Latin-1.
std::size_t codePointAt(std::string_view text, std::size_t i, std::uint32_t& cp, bool& utf8) {
    // The length returned is at least 1, so loops that add it to i always advance. i must be below
    // text.size().
    const std::size_t len = decodeUtf8(text, i, cp);
    utf8 = len != 0;
    if (utf8) return len;
    cp = static_cast<unsigned char>(text[i]);
    return 1;
}

bool isPrintableAscii(char c) { return c >= 0x20 && c < 0x7F; }

}  // namespace

bool utf16leToUtf8(const std::uint8_t* data, std::size_t size, std::string& out) {
    if (size % 2 != 0) return false;
    std::string text;
    for (std::size_t i = 0; i < size; i += 2) {
        std::uint32_t unit = data[i] | (data[i + 1] << 8);
        if (unit >= 0xD800 && unit < 0xDC00) {
            // A high surrogate in the last two bytes has no partner to read.
            if (i + 3 >= size) return false;
            const std::uint32_t low = data[i + 2] | (data[i + 3] << 8);
            if (low < 0xDC00 || low >= 0xE000) return false;
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (unit >= 0xDC00 && unit < 0xE000) {
            return false;
        }
        appendUtf8(text, unit);
    }
    out = std::move(text);
    return true;
}

bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = 0;
        const std::size_t len = decodeUtf8(text, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

void forEachCodePoint(std::string_view text,
                      const std::function<void(std::uint32_t, std::string_view, bool)>& fn) {
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = 0;
        bool utf8 = false;
        const std::size_t len = codePointAt(text, i, cp, utf8);
        // The view points into the caller's text, so fn must copy the bytes if it keeps them
        // longer than that text lives.
        fn(cp, text.substr(i, len), utf8);
        i += len;
    }
}

std::vector<std::uint8_t> utf8ToUtf16le(std::string_view text) {
    std::vector<std::uint8_t> out;
    forEachCodePoint(text, [&out](std::uint32_t cp, std::string_view, bool) {
        if (cp >= 0x10000) {
            // The reverse of the pairing in utf16leToUtf8: U+1F600 leaves 0xF600, whose upper bits
            // give D83D and lower ten bits DE00.
            appendUtf16(out, 0xD800 + ((cp - 0x10000) >> 10));
            appendUtf16(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            appendUtf16(out, cp);
        }
    });
    return out;
}

std::string latin1ToUtf8(std::string_view bytes) {
    std::string out;
    // Without the unsigned cast a negative char would widen to a huge code point; byte E9 must
    // become U+00E9, written C3 A9.
    for (const char c : bytes) appendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

bool isControl(std::uint32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

bool isDirectionOverride(std::uint32_t codePoint) {
    return (codePoint >= 0x202A && codePoint <= 0x202E) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069);
}

bool isRightToLeftMark(std::uint32_t codePoint) {
    return codePoint == 0x200F || codePoint == 0x061C;
}

std::string terminalSafe(std::string_view text) {
    std::string out;
    appendTerminalSafe(out, text);
    return out;
}

void appendTerminalSafe(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // Printable ASCII, most of any text, goes over in runs without decoding.
        const auto run = std::find_if_not(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(),
                                          isPrintableAscii);
        const auto stop = static_cast<std::size_t>(run - text.begin());
        out.append(text, i, stop - i);
        if (stop == text.size()) return;
        std::uint32_t cp = 0;
        bool utf8 = false;
        const std::size_t len = codePointAt(text, stop, cp, utf8);
        if (utf8 && !isControl(cp) && !isDirectionOverride(cp) && !isRightToLeftMark(cp)) {
            out.append(text, stop, len);
        } else {
            for (const char c : text.substr(stop, len)) {
                static constexpr char kHex[] = "0123456789ABCDEF";
                const auto b = static_cast<unsigned char>(c);
                out += "\\x";
                out += kHex[b >> 4];
                out += kHex[b & 0xF];
            }
        }
        i = stop + len;
    }
}

}  // namespace plat
