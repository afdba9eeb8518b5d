// A dialog's keyboard navigation, and the order of its controls for it.
#pragma once

#include <vector>

#include "platform/ui/window.h"

namespace ui::detail {

// The controls of the dialog and of its child dialogs (property pages) in creation order,
// leaving out hidden ones (by their own style and their containers' inside the dialog, not the
// dialog's own) and child dialogs themselves.
std::vector<HWND> dialogControls(HWND dialog);
// Those of dialogControls that Tab stops at: enabled, WS_TABSTOP.
std::vector<HWND> tabOrder(HWND dialog);
// The tab stop that follows from (hidden, disabled or gone from the tab order) among the controls
// of root, hidden ones included, round to the start; null when root cannot take input or has none.
HWND tabStopAfter(HWND root, HWND from);
// The focus to hwnd as the keyboard moves it: an edit's whole text is selected, so that typing
// replaces it.
void focusByKeyboard(HWND hwnd);

}  // namespace ui::detail

// The dialog's keyboard navigation (Tab, Shift+Tab, Enter, Esc, F1, Space, arrows, Alt+mnemonic).
// Returns TRUE when the message belonged to the dialog or one of its descendants (it is then
// handled or dispatched already), FALSE otherwise.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
// The tab stop of the dialog after control (before it when previous), round the ends; the first
// (the last) for a control that is none of them; null when the dialog has none.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
