// Push buttons, default push buttons, check boxes and group boxes (class "Button").
// A click (a release over the button after a press on it, Space, BM_CLICK) ticks an automatic
// check box, then notifies BN_CLICKED; a press released elsewhere does nothing. BM_SETCHECK
// changes the tick without notifying.
#pragma once

#include "platform/ui/control_proc.h"

namespace ui::detail {

class Button final : public ControlProc {
public:
    LRESULT handle(Window& w, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void click(Window& w);

    WPARAM check_ = BST_UNCHECKED;
    bool pressed_ = false;
};

}  // namespace ui::detail
