// Decoding of a line's status record, as the modem lists it from address DE00 of the line's RAM
// bank (bank 0: line 1, bank 1: line 2).
//
// Contract:
// - LineStatusCommand gives the memory display command of a line: "AT!DE00B0" for line 1,
//   "AT!DE00B1" for any other number.
// - DecodeLineStatusRecord reads the record from a memory display reply (first byte at character
//   8) and hands its fifteen shown lines to `sink`, in record order, each the moment it is formed:
//   a label ending in a tab followed by the value text, without line end. The caller
//   identification area (offsets 54 to 93) is consumed and shows no line. A reply that lists
//   fewer bytes gives the texts of empty fields (nothing after the label; "TRUE" for the truth
//   fields, "Speech" for the call type, "B2" for the B channel); it is never an error.
// - Call type: "00" is "Data 64K", "01" is "Data 56K", every other text is "Speech".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "status/shown_line_sink.h"

// Continuation CRs after the command: the record's 110 bytes take 14 rows of the listing.
inline constexpr std::uint32_t LINE_STATUS_ROWS = 14;

std::string LineStatusCommand(int line);

void DecodeLineStatusRecord(std::string_view reply, const ShownLineSink& sink);
