// The built-in procedure of dialogs (class "#32770"): a top-level dialog ends itself with the id
// of an OK or Cancel click (a message box with the id of any of its buttons); WM_CLOSE is a
// Cancel click. A child dialog (a property page) leaves commands to its handler.
#pragma once

#include "platform/ui/control_proc.h"

namespace ui::detail {

class DialogProc final : public ControlProc {
public:
    LRESULT handle(Window& w, UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace ui::detail
