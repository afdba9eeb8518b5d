/*
 * Checks profile values and turns a profile into the state file's text and back. encode() writes
 * one line per key; decode() splits the text into lines, gives each entry to applyEntry() and
 * gathers the key bits to see that none is missing. The two must change together: a new key needs
 * a line in encode(), a bit in applyEntry() and a wider mask in decode().
 */
#include "sim/profile.h"

#include <charconv>

namespace sim {

// A single bit leaves nothing when combined with the number below it: 8 & 7 is 0, but 6 & 5 is 4.
// The range test comes first because 0 would pass the bit test.
bool isSwitchType(int code) { return code >= 1 && code <= 128 && (code & (code - 1)) == 0; }

bool isStoredNumber(std::string_view value) {
    if (value.size() > 24) return false;
    std::size_t digits = 0;
    for (char c : value) {
        // Refuses line ends too, which keeps a stored number on its one line in encode(). Bytes
        // above 126 fail whether char is signed or not.
        if (c < ' ' || c > '~') return false;
        if (c >= '0' && c <= '9') ++digits;
    }
    return digits <= 18;
}

std::string Profile::digits(int slot) const {
    std::string d;
    for (char c : number(slot))
        if (c >= '0' && c <= '9') d += c;
    return d;
}

std::string Profile::encode() const {
    std::string text;
    text += "echo=" + std::to_string(echo ? 1 : 0) + "\n";
    text += "quiet=" + std::to_string(quiet ? 1 : 0) + "\n";
    text += "verbose=" + std::to_string(verbose ? 1 : 0) + "\n";
    text += "switch=" + std::to_string(switchType) + "\n";
    for (int slot = 4; slot <= 7; ++slot)
        text += "z" + std::to_string(slot) + "=" + number(slot) + "\n";
    return text;
}

namespace {

bool parseFlag(std::string_view v, bool& out) {
    if (v != "0" && v != "1") return false;
    out = v == "1";
    return true;
}

// Takes one "key=value" entry into p; bit receives the key's bit in the set of keys seen.
bool applyEntry(std::string_view key, std::string_view value, Profile& p, unsigned& bit) {
    // The comma sets the bit first and then returns the result of parseFlag().
    if (key == "echo") return bit = 1, parseFlag(value, p.echo);
    if (key == "quiet") return bit = 2, parseFlag(value, p.quiet);
    if (key == "verbose") return bit = 4, parseFlag(value, p.verbose);
    if (key == "switch") {
        bit = 8;
        const auto r = std::from_chars(value.data(), value.data() + value.size(), p.switchType);
        return r.ec == std::errc() && r.ptr == value.data() + value.size() &&
               isSwitchType(p.switchType);
    }
    if (key.size() == 2 && key[0] == 'z' && key[1] >= '4' && key[1] <= '7' &&
        isStoredNumber(value)) {
        // Slots 4 to 7 take the bits 16, 32, 64 and 128.
        bit = 16u << (key[1] - '4');
        p.number(key[1] - '0') = std::string(value);
        return true;
    }
    return false;
}

}  // namespace

bool Profile::decode(std::string_view text, Profile& out, std::string& error) {
    // Entries go into a local copy, and out is assigned only once everything has passed.
    Profile p;
    unsigned seen = 0;
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty()) continue;
        // Split at the first "=", so a value may contain more of them. A line without one is
        // refused below.
        const std::size_t eq = line.find('=');
        const std::string_view key = line.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1);
        unsigned bit = 0;
        const bool ok = eq != std::string_view::npos && applyEntry(key, value, p, bit);
        if (!ok) {
            error = "line " + std::to_string(lineNo) + ": bad entry \"" + std::string(line) + "\"";
            return false;
        }
        // A key that occurs twice is accepted, and its later value wins.
        seen |= bit;
    }
    // Eight keys with the bits 1 to 128 add up to 0xFF.
    if (seen != 0xFF) {
        error = "incomplete profile";
        return false;
    }
    out = p;
    return true;
}

}  // namespace sim
