// Progress bars (class "msctls_progress32"): a position from 0 to 100; PBM_SETPOS clamps and
// returns the previous position.
#pragma once

#include "platform/ui/control_proc.h"

namespace ui::detail {

class ProgressBar final : public ControlProc {
public:
    LRESULT handle(Window& w, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int position_ = 0;
};

}  // namespace ui::detail
