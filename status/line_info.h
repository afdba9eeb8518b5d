// The two views of a line's status record: a text block for the diagnostic log and the rows of a
// list box. Both read the record afresh from the modem ("AT!DE00B0" for line 1, "AT!DE00B1" for
// any other number) and show its fifteen lines (status/line_status_record.h). Neither shows a
// message of its own: a failed exchange has already shown its message box.
//
// - FormatLineInfo replaces out with the header "\r\nLine 1 Info:\r\n" (line 1) or
//   "\r\nLine 2 Info:\r\n" (any other number) before the modem is asked; on success it appends
//   each line followed by "\r\n" and returns true; on failure returns false and out holds the
//   header alone.
// - FillLineInfoList shows the wait cursor for the whole call and gives the list box its tab
//   stop at 80 dialog units; on success it adds one row per line and returns true; on failure it
//   returns false and adds no row.
#pragma once

#include <string>

#include "platform/ui/win_types.h"

bool FormatLineInfo(std::string& out, int line);
bool FillLineInfoList(HWND listBox, int line);
