// The session's flags taken from the modem's status flag bytes ("AT!00E2").
//
// - NoPrimaryLine, NoSecondaryLine: bits 7 and 6 of flag byte 2; set by the session before the
//   sheet is shown and read by the port monitor and the diagnostics page.
// - ReadSessionFlags(reply): the flags out of the reply of "AT!00E2" as the exchange collected it:
//   the character at 14 (high digit of flag byte 2) gives NoSecondaryLine (value 4) and
//   NoPrimaryLine (value 8); the character at 18 (low digit of flag byte 3) gives linkDiagnostics
//   (value 4, LogQstakFrames). A character that is missing or not a hexadecimal digit counts as 0,
//   so a short or garbled reply sets no flag. Never fails.
#pragma once

#include <string_view>

struct SessionFlags {
    bool noPrimaryLine = false;
    bool noSecondaryLine = false;
    bool linkDiagnostics = false;
};

extern bool NoPrimaryLine;
extern bool NoSecondaryLine;

SessionFlags ReadSessionFlags(std::string_view reply);
