// WriteDiagnosticDump: the diagnostic log file, a snapshot of the modem for support staff.
//
// Builds the whole text in memory, then writes it to path ("\" stands for "/") in one piece:
// - the local date and time (English names) and "\r\n";
// - for each command of the dump's table (DUMP_ROWS in diagnostic_dump.cpp), in order, its label
//   and its raw reply, copied exactly as SendAtCommand collected it;
// - FormatLineInfo's text for line 1 and for line 2 (a line that cannot be read gives its header
//   alone and does not fail the dump).
// progressBar (may be null) is set with PBM_SETPOS to 10 after the header, then to the position
// each row of the table names, and to 100 after the line blocks; the caller puts it back to 0.
// The busy cursor shows throughout.
//
// The file is saved by SaveDiagnosticDump: replaced as a whole (a new file beside it, flushed
// and renamed over it), so a symbolic link or FIFO at its place is replaced rather than
// followed, and the old file's owner and mode carry over (it holds the numbers and SPIDs). It is
// written in place where replacing would lose what it is: other hard links that only its owner
// can have made, another user's file that the user may write, a folder that takes no new file.
//
// Returns true when the file was written: it then holds exactly the new text. Returns false after
// the failing step has shown its message: a command without "OK" (the exchange's message; no
// further command is sent), a file that cannot be created or put in place (ERR_LOG_OPEN,
// IDS_LOG_OPEN) or a write, flush or close that fails (ERR_LOG_WRITE, IDS_LOG_WRITE). After any
// failure the file holds what it held before.
#pragma once

#include <functional>
#include <string>

#include "platform/sys/atomic_file.h"
#include "platform/ui/win_types.h"

// Where the dump reports how far it got, 0 to 100.
using DumpProgress = std::function<void(int position)>;

// The dump's text alone, with no window, no cursor and no file: text is replaced by what the
// file would hold, progress hears the positions the bar would take. False at the first command
// without "OK" (the exchange has reported it; no further command is sent).
bool CollectDiagnosticDump(std::string& text, const DumpProgress& progress);

bool WriteDiagnosticDump(const std::string& path, HWND progressBar);

// The dump's text into its file, as WriteDiagnosticDump writes it, without a message.
plat::ReplaceResult SaveDiagnosticDump(const std::string& path, std::string_view text);
