// Message boxes.
#pragma once

#include <string_view>

#include "platform/ui/win_types.h"

// A message box: the text, the caption, an OK (or OK/Cancel, Yes/No) button and the icon of the
// type; modal over owner (null: the active window). Returns the id of the button (IDOK ...), or
// the abort code when the loops are aborted. The box goes on an exception's way out too.
int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type);
