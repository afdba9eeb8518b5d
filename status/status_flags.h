// The modem's four status flag bytes, Flag 0 to Flag 3 at addresses 00E2 to 00E5.
//
// Contract:
// - DecodeStatusFlags reads the first four bytes of the "AT!00E2" memory display reply (first
//   byte at character 8) and hands four rows to `sink`, "Flag 0:\t" to "Flag 3:\t" each followed
//   by the byte's two characters as listed; further bytes are ignored, missing ones show nothing
//   after the label. It is never an error.
// - The names of the bits are in res/flag_bit_names.h, where the dialog's template takes them.
#pragma once

#include <cstdint>
#include <string_view>

#include "res/flag_bit_names.h"
#include "status/shown_line_sink.h"

inline constexpr const char* STATUS_FLAGS_COMMAND = "AT!00E2";
// The four bytes stand in the listing's first row: one continuation CR brings it.
inline constexpr std::uint32_t STATUS_FLAGS_ROWS = 1;

void DecodeStatusFlags(std::string_view reply, const ShownLineSink& sink);
