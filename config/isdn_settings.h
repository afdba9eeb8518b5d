// IsdnSettings: the ISDN settings record that the switch type page edits, and SetIsdnSettings,
// which takes the values read from the modem into it.
//
// switchIndex 0..7 selects an item of the switch type list; any other value selects none (-1
// after a negative reported code, 8 or 9 after a code of 256 or more). switchBit() is the wire
// code of the selection, 1 shifted left by switchIndex, and 0 when switchIndex is negative or
// too large to shift.
//
// SetIsdnSettings(record, reply) never fails: a reported code of 0 counts as 2, and 1
// ("Automatic", as the page writes it) stays 1; switchIndex becomes the position of the highest
// set bit of that code (-1 for a negative code); the numbers are taken as they are; the SPIDs
// are taken unless the code is exactly 16, 32, 64 or 128 (switch types without SPIDs), which
// empties them. pointToPoint is left unchanged.
//
// The page's rules, for the page and for every other editor of the record:
// - FieldsInUse(record): which fields the chosen type and Point to Point leave in use: the SPIDs
//   only for a type that uses them on a multipoint line, #2 unless a type with SPIDs is point
//   to point, the Point to Point box for every type but those without SPIDs.
// - ClearUnusedFields(record): empties the fields not in use (an emptied field is lost).
// - CheckIsdnSettings(record): whether the record may be written as it stands: not without a
//   switch type, not without SPID 1 for a type with SPIDs on a multipoint line.
#pragma once

#include <cstdint>
#include <string>

// SWITCH_TYPE_NAMES: the items of the switch type list, by switchIndex.
#include "res/switch_type_names.h"

struct IsdnSettingsReply;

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

// What the page accepts in each of its four edits.
inline constexpr int MAX_FIELD_CHARS = 16;

// The switch types by their wire code: 1, 2, 4 and 8 use SPIDs; 16, 32, 64 and 128 use none.
// Any other code is neither.
constexpr bool SwitchTypeUsesSpids(std::int64_t code) {
    return code == 1 || code == 2 || code == 4 || code == 8;
}
constexpr bool SwitchTypeWithoutSpids(std::int64_t code) {
    return code == 16 || code == 32 || code == 64 || code == 128;
}

struct SettingsFields {
    bool spids = true;
    bool number2 = true;
    bool pointToPoint = true;
};

enum class SettingsCheck { Accepted, NoSwitchType, SpidMissing };

void SetIsdnSettings(IsdnSettings& record, const IsdnSettingsReply& reply);
SettingsFields FieldsInUse(const IsdnSettings& record);
void ClearUnusedFields(IsdnSettings& record);
SettingsCheck CheckIsdnSettings(const IsdnSettings& record);
