// The tab strip of a property sheet (class "SysTabControl32"): captions in order and the current
// tab. The user's change (a click on a tab, Left/Right) asks the parent first with WM_NOTIFY
// TCN_SELCHANGING (a TRUE result keeps the tab), then tells it TCN_SELCHANGE; TCM_SETCURSEL
// changes the tab without notifying.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/control_proc.h"

namespace ui::detail {

class TabStrip final : public ControlProc {
public:
    LRESULT handle(Window& w, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void userSelect(Window& w, int index);
    LRESULT notify(Window& w, UINT code);

    std::vector<std::string> captions_;
    int current_ = -1;
};

}  // namespace ui::detail
