/*
 * Pairs the flags command and its row count with their decoder.
 */
#include "status/flags_list.h"

#include "status/modem_list_fill.h"
#include "status/status_flags.h"

bool FillFlagsList(HWND listBox) {
    return FillListFromModem(listBox, STATUS_FLAGS_COMMAND, STATUS_FLAGS_ROWS, DecodeStatusFlags);
}
