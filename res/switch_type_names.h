// The items of the switch type list, by switchIndex: the order of their wire codes (1 shifted
// left by the index), not sorted. The switch type page's template lists them, the settings
// record and its readers name a code by them.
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
