// Single-line edit boxes (class "Edit"): the text, a caret, a horizontal scroll offset that
// keeps the caret in view (4 dialog units per character), a length limit for the user's input,
// read-only. EN_CHANGE follows every change of the text, by the user or by WM_SETTEXT; a WM_SETTEXT
// with the text the edit holds is no change (caret and scrolling stay, no EN_CHANGE). Input past
// the limit, and any input into a read-only edit, is refused without a change.
#pragma once

#include <cstddef>

#include "platform/ui/control_proc.h"

namespace ui::detail {

class Edit final : public ControlProc {
public:
    LRESULT handle(Window& w, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void keyDown(Window& w, WPARAM key);
    void insert(Window& w, char ch);
    void changed(Window& w);
    void moveCaret(Window& w, std::size_t caret);

    std::size_t caret_ = 0;
    std::size_t scroll_ = 0;
    std::size_t limit_ = 0;  // 0: none
};

}  // namespace ui::detail
