// IsdnDllEntry: the module's session, the one call in which the user configures the modem.
//
// Inside the call: the user picks an installed modem; its port is opened at 115200 bit/s 8N1;
// "ATE0Q0V1", "AT+ISW?", the clock probe "AT+IH?" and "AT&V" are sent; the sheet is built and
// filled with the settings and (with a clock) the modem's clock, with timer IDT_CLOCK; the status
// flags ("AT!00E2") set the session flags and the diagnostics page's linkDiagnostics; timer
// IDT_PORTMON starts and the sheet runs modally. Cancel sends "ATE1"; OK sends "ATE1&W" and,
// with linkDiagnostics set, "AT&T9".
//
// Returns 1 only when the sheet closed with OK and the closing commands completed; 0 in every
// other case, with no message of its own (the failing step has shown its message). Whatever way
// the call ends, both timers are stopped, the port is closed and the sheet and the link are
// destroyed (CloseSession). An exception of the framework (CException) or std::bad_alloc inside
// the call ends it the same way, silently, with 0. A request to end the program (a signal)
// ends it so too, after one "ATE1", or "ATE1&W" once an Apply has stored the settings with the
// echo off. A later call starts with a fresh link.
#pragma once

#include "platform/ui/window.h"
#include "session/module_export.h"

VX_EXPORT int IsdnDllEntry(HWND hostWindow);
