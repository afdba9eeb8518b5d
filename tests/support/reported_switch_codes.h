// The switch codes a modem may report, the list's own and beyond it, and whether the SPIDs it
// holds are shown: by the panel's page and by veltrix-ctl show alike. A code beyond the list
// selects the type of its highest bit (24 is 1TR6's 16 and 8: no SPIDs).
#pragma once

namespace vxtest {

struct ReportedSwitchCode {
    int code;
    bool spidsShown;
};

inline constexpr ReportedSwitchCode REPORTED_SWITCH_CODES[] = {
    {0, true},    {1, true},    {2, true},    {3, true},   {4, true},   {8, true},
    {15, true},   {16, false},  {17, false},  {24, false}, {48, false}, {96, false},
    {128, false}, {129, false}, {255, false}, {256, true},
};

}  // namespace vxtest
