// Drop-down list combo boxes (class "ComboBox"): rows, sorted with CBS_SORT, a selection, a
// dropped state. CBN_SELCHANGE is sent when the user picks a row (click in the dropped list,
// arrows, an initial letter, the wheel over the dropped list), never for CB_SETCURSEL. The window
// text is the selected row.
#pragma once

#include "platform/ui/control_proc.h"
#include "platform/ui/item_list.h"

namespace ui::detail {

class ComboBox final : public ControlProc {
public:
    explicit ComboBox(DWORD style) : rows_((style & CBS_SORT) != 0) {}
    LRESULT handle(Window& w, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void pick(Window& w, int index);
    void drop(Window& w, bool dropped);

    ItemList rows_;
    bool dropped_ = false;
};

}  // namespace ui::detail
