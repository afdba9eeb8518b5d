// The modem's profile: the settings "AT&W" stores and "ATZ" restores.
//
// encode() gives the state file's text ("key=value" lines); decode() reads it back and fails,
// leaving out unchanged, on an unknown key, a bad value or a missing key.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sim {

struct Profile {
    bool echo = true;
    bool quiet = false;
    bool verbose = true;
    // Switch protocol type: one of the single-bit codes 1..128.
    int switchType = 4;
    // Stored-number slots 4 to 7: number #1, SPID 1, number #2, SPID 2, as they were sent,
    // separators included; the digits in them are the number.
    std::array<std::string, 4> numbers{"555-1234", "01 5551234 00", "555-1235", "01 5551235 00"};

    const std::string& number(int slot) const {
        return numbers[static_cast<std::size_t>(slot - 4)];
    }
    std::string& number(int slot) { return numbers[static_cast<std::size_t>(slot - 4)]; }
    // The digits of a slot, what the network and the status record see.
    std::string digits(int slot) const;
    // The SPID of line 0 or 1, its digits.
    std::string spid(int line) const { return digits(line == 0 ? 5 : 7); }
    // Switch types 1, 2, 4 and 8 need SPIDs; 16..128 have none.
    bool usesSpids() const { return switchType <= 8; }

    std::string encode() const;
    static bool decode(std::string_view text, Profile& out, std::string& error);

    bool operator==(const Profile&) const = default;
};

// A valid switch type code: a single bit from 1 to 128.
bool isSwitchType(int code);
// A valid stored number: at most 24 printable characters, separators and all, with at most 18
// digits (the status record's number area).
bool isStoredNumber(std::string_view value);

}  // namespace sim
