// List boxes (class "ListBox"): rows (sorted with LBS_SORT), a selection, the first row shown,
// tab stops in dialog units. With LBS_NOTIFY the user's selection changes send LBN_SELCHANGE and a
// double click on a row LBN_DBLCLK; LB_SETCURSEL never notifies. The wheel scrolls the rows
// shown, three a notch, and leaves the selection.
#pragma once

#include <vector>

#include "platform/ui/control_proc.h"
#include "platform/ui/item_list.h"

namespace ui::detail {

class ListBox final : public ControlProc {
public:
    explicit ListBox(DWORD style) : rows_((style & LBS_SORT) != 0) {}
    LRESULT handle(Window& w, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void select(Window& w, int index, WORD notification);
    void scrollIntoView(const Window& w);

    ItemList rows_;
    int top_ = 0;
    std::vector<int> tabStops_;
};

}  // namespace ui::detail
