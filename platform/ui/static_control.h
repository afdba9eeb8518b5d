// Static texts and pictures (class "Static"): an SS_ICON or SS_BITMAP picture holds the id of its
// icon or bitmap resource (STM_SETIMAGE / STM_GETIMAGE). Statics take no input.
#pragma once

#include "platform/ui/control_proc.h"

namespace ui::detail {

class StaticControl final : public ControlProc {
public:
    LRESULT handle(Window& w, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int image_ = 0;
};

}  // namespace ui::detail
