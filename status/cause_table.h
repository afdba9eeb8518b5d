// The names of the line cause values of a line status record.
//
// The codes are ISDN cause values written in hexadecimal (upper case), but for the last two rows;
// the names are the system's own. Looked up with FindCodeName (status/code_name_row.h).
#pragma once

#include <array>

#include "status/code_name_row.h"

extern const std::array<CodeNameRow, 21> CauseTable;
