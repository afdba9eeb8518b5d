// What the test support reaches inside the windowing core, beyond what a program may use.
#pragma once

#include <cstddef>

#include "platform/ui/win_types.h"

namespace ui {

// The template a dialog was made from (0 for other windows).
int dialogTemplateId(HWND hwnd);
// Whether the busy cursor shows: a push is outstanding (pushBusyCursor).
bool busyCursorShown();
// The temporary wrappers CWnd::FromHandle made and CWnd::deleteTemporaries has not yet released.
std::size_t temporaryWrapperCount();

}  // namespace ui
