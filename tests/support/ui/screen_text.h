// The screen as text: every top-level window with its controls, their texts and states. What a
// failing script reports, and a help when looking at a test.
#pragma once

#include <string>

namespace ui {

std::string describeScreen();

}  // namespace ui
