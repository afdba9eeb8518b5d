// The keys of the dialogs, for a person who cannot hover over a control to learn them: F1 in any
// dialog but a message box shows them in a box.
#pragma once

#include <string>

#include "platform/ui/window.h"

namespace ui {

// The text of the box, a key and what it does on each line.
const std::string& keyHelpText();
// Shows the box over owner and waits until it is closed; ownKeys, lines of the same kind, are the
// keys of that dialog alone, shown after the others.
void showKeyHelp(HWND owner, const std::string& ownKeys = {});

}  // namespace ui
