// The labels of controls: their mnemonics.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/win_types.h"

namespace ui {

// A label's text as shown: "&&" becomes "&", a single "&" is dropped and marks the next
// character as the mnemonic (its index in the shown text, -1 when none).
struct Label {
    std::string text;
    int mnemonicIndex = -1;
};
Label parseLabel(std::string_view text);
// A window's label: its text parsed, or as it is for a static with SS_NOPREFIX.
Label windowLabel(HWND hwnd);

}  // namespace ui
