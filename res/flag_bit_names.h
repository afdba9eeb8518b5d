// The names of the bits of the modem's four status flag bytes, Flag 0 to Flag 3: the Bit
// Definition dialog's template shows them, the status readers name a set bit by them.
//
// - FlagBitNames[n][b] is the name of bit b (0: value 01, 7: value 80) of Flag n; Flag 3's bits
//   0 and 1 carry no meaning and are named "unused".
// - BitDefinitionText(n) is Flag n's eight lines "Bit0: name" to "Bit7: name", joined by line
//   feeds, as the Bit Definition dialog shows them; n must be 0..3.
#pragma once

#include <array>
#include <string>
#include <string_view>

inline constexpr int STATUS_FLAG_COUNT = 4;

extern const std::array<std::array<std::string_view, 8>, STATUS_FLAG_COUNT> FlagBitNames;

std::string BitDefinitionText(int flag);
