// The Flags list of the debug view: the four status flag bytes as the modem lists them.
//
// FillFlagsList shows the wait cursor for the whole call, gives the list box its tab stop at 80
// dialog units and reads "AT!00E2"; on success it adds the rows "Flag 0:\t" to "Flag 3:\t", each
// with the byte's two characters, and returns true; on failure (the exchange has shown its
// message) it returns false and adds no row.
#pragma once

#include "platform/ui/win_types.h"

bool FillFlagsList(HWND listBox);
