// The modem's four status flag bytes, Flag 0 to Flag 3 at addresses 00E2 to 00E5, and the names
// of their bits.
//
// Contract:
// - DecodeStatusFlags reads the first four bytes of the "AT!00E2" memory display reply (first
//   byte at character 8) and hands four rows to `sink`, "Flag 0:\t" to "Flag 3:\t" each followed
//   by the byte's two characters as listed; further bytes are ignored, missing ones show nothing
//   after the label. It is never an error.
// - FlagBitNames[n][b] is the name of bit b (0: value 01, 7: value 80) of Flag n; Flag 3's bits
//   0 and 1 carry no meaning and are named "unused".
// - BitDefinitionText(n) is Flag n's eight lines "Bit0: name" to "Bit7: name", joined by line
//   feeds, as the Bit Definition dialog shows them; n must be 0..3.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "status/shown_line_sink.h"

inline constexpr const char* STATUS_FLAGS_COMMAND = "AT!00E2";
// The four bytes stand in the listing's first row: one continuation CR brings it.
inline constexpr std::uint32_t STATUS_FLAGS_ROWS = 1;
inline constexpr int STATUS_FLAG_COUNT = 4;

extern const std::array<std::array<std::string_view, 8>, STATUS_FLAG_COUNT> FlagBitNames;

void DecodeStatusFlags(std::string_view reply, const ShownLineSink& sink);

std::string BitDefinitionText(int flag);
