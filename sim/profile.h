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
    // Stored-number slots 4 to 7: number #1, SPID 1, number #2, SPID 2 (digits only).
    std::array<std::string, 4> numbers{"5551234", "01555123400", "5551235", "01555123500"};

    const std::string& number(int slot) const { return numbers[static_cast<std::size_t>(slot - 4)]; }
    std::string& number(int slot) { return numbers[static_cast<std::size_t>(slot - 4)]; }
    // The SPID of line 0 or 1.
    const std::string& spid(int line) const { return number(line == 0 ? 5 : 7); }
    // Switch types 1, 2, 4 and 8 need SPIDs; 16..128 have none.
    bool usesSpids() const { return switchType <= 8; }

    std::string encode() const;
    static bool decode(std::string_view text, Profile& out, std::string& error);

    bool operator==(const Profile&) const = default;
};

// A valid switch type code: a single bit from 1 to 128.
bool isSwitchType(int code);
// A valid stored number: digits only, at most 18 of them (the status record's number area).
bool isStoredNumber(std::string_view value);

}  // namespace sim
