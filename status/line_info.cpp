/*
 * Sends one line's record through the same command and decoder to either a string or a list box.
 */
#include "status/line_info.h"

#include "status/line_status_record.h"
#include "status/modem_list_fill.h"

bool FormatLineInfo(std::string& out, int line) {
    // Assigned, not appended, so an earlier call's text is gone even when the read fails.
    out = line == 1 ? "\r\nLine 1 Info:\r\n" : "\r\nLine 2 Info:\r\n";
    return ReadListingFromModem(LineStatusCommand(line), LINE_STATUS_ROWS, DecodeLineStatusRecord,
                                [&out](const std::string& shown) { out += shown + "\r\n"; });
}

bool FillLineInfoList(HWND listBox, int line) {
    return FillListFromModem(listBox, LineStatusCommand(line), LINE_STATUS_ROWS,
                             DecodeLineStatusRecord);
}
