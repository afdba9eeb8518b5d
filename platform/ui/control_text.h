// The rows of combo boxes and list boxes and the captions of tab strips, read through their
// messages (for backends, the scripted user, and the screen's description). Empty for a stale
// handle or a control of another kind.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace ui {

std::vector<std::string> comboItems(HWND combo);
std::vector<std::string> listItems(HWND list);
std::vector<std::string> tabItems(HWND tabs);

}  // namespace ui
