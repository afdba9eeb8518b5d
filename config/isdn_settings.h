// IsdnSettings: the ISDN settings record that the switch type page edits, and SetIsdnSettings,
// which takes the values read from the modem into it.
//
// switchIndex 0..7 selects an item of the switch type list; any other value selects none (-1
// after a negative reported code, 8 or 9 after a code of 256 or more). switchBit() is the wire
// code of the selection, 1 shifted left by switchIndex, and 0 when switchIndex is negative or
// too large to shift.
//
// SetIsdnSettings(record, isw, number1, number2, spid1, spid2) never fails: a reported code of
// 0 or 1 counts as 2; switchIndex becomes the position of the highest set bit of that code
// (-1 for a negative code); the numbers are taken as they are; the SPIDs are taken unless the
// code is exactly 16, 32, 64 or 128 (switch types without SPIDs), which empties them.
// pointToPoint is left unchanged.
#pragma once

#include <cstdint>
#include <string>

struct IsdnSettings {
    int switchIndex = 0;
    std::string number1;
    std::string spid1;
    std::string number2;
    std::string spid2;
    int pointToPoint = 0;

    std::uint32_t switchBit() const;
};

// The switch index that selects no item after a negative reported code.
inline constexpr int NO_SWITCH_INDEX = -1;

// The switch types by their wire code: 1, 2, 4 and 8 use SPIDs; 16, 32, 64 and 128 use none.
// Any other code is neither.
constexpr bool SwitchTypeUsesSpids(std::int64_t code) { return code == 1 || code == 2 || code == 4 || code == 8; }
constexpr bool SwitchTypeWithoutSpids(std::int64_t code)
{
    return code == 16 || code == 32 || code == 64 || code == 128;
}

void SetIsdnSettings(IsdnSettings& record, int isw, const std::string& number1,
                     const std::string& number2, const std::string& spid1,
                     const std::string& spid2);
