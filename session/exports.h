// The module's exports besides IsdnDllEntry (session.h): the host's message loop hands the
// module its messages and its idle time through them.
//
// - FilterDllMsg(msg): nonzero when the module's own windows consumed the message (which the host
//   must then neither translate nor dispatch); a thread message (no window) always counts as
//   consumed, a message for a window that is not the module's does not.
// - ProcessDllIdle(): the module's idle work: the application object's OnIdle with 0, 1, ...
//   until it returns 0.
// Both return 0 (or simply return) after a framework exception or exhausted memory.
#pragma once

#include "platform/ui/window.h"
#include "session/module_export.h"

VX_EXPORT BOOL FilterDllMsg(MSG* msg);
VX_EXPORT void ProcessDllIdle();
