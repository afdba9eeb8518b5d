// What the test support reaches inside the windowing core, beyond what a program may use.
#pragma once

#include "platform/ui/win_types.h"

namespace ui {

// As abortModalLoops, and every loop that starts later ends at once as well, until endAbortMode();
// the scripted user does this after a failure, so that a failing test returns.
void holdAbortMode(INT_PTR code);
void endAbortMode();

// The template a dialog was made from (0 for other windows).
int dialogTemplateId(HWND hwnd);

}  // namespace ui
