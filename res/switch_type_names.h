// The items of the switch type list, by switchIndex: the order of their wire codes (1 shifted
// left by the index), not sorted. The switch type page's template lists them, the settings
// record and its readers name a code by them; veltrix-ctl's types lists them for every other
// program. SwitchTypeShortName: an item's part before the colon ("NI1"), what people type.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 8> SWITCH_TYPE_NAMES{"Automatic",
                                                                   "ATT: AT&T ESS 5",
                                                                   "NI1: National ISDN 1",
                                                                   "NTI: Northern Telecom DMS 100",
                                                                   "INS64: NTT (Japan)",
                                                                   "1TR6: Deutsche Telecom",
                                                                   "VN3-VN4: France Telecom",
                                                                   "DSS1: Euro-ISDN"};

inline constexpr std::string_view SwitchTypeShortName(std::string_view item) {
    return item.substr(0, item.find(':'));
}
