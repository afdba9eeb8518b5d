// Single-line edit boxes (class "Edit"): the text, a caret, a selection, a length limit for the
// user's input, read-only; which part of a long text shows around the caret is the painter's own
// reckoning. The selection runs from an anchor to the caret: Shift with Left,
// Right, Home or End moves the caret and keeps the anchor, Ctrl+A selects everything, the plain
// keys drop the selection; a character typed replaces the selection, Backspace and Delete remove
// it. EN_CHANGE follows every change of the text, by the user or by WM_SETTEXT; a WM_SETTEXT with
// the text the edit holds is no change (caret and selection stay, no EN_CHANGE). Input
// past the limit, and any input into a read-only edit, is refused without a change. A click puts
// the caret before the character clicked (lParam, as the backend hit-tested it), a double click
// selects the word there (a run of non-blanks, or of blanks).
#pragma once

#include <cstddef>

#include "platform/ui/control_proc.h"

namespace ui::detail {

class Edit final : public ControlProc {
public:
    LRESULT handle(Window& w, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void keyDown(Window& w, WPARAM key, LPARAM modifiers);
    void insert(Window& w, char ch);
    // A character typed now would pass the limit.
    bool full(const Window& w) const;
    // Removes the selected text; false when nothing was selected.
    bool eraseSelection(Window& w);
    void selectWordAt(Window& w, std::size_t at);
    void changed(Window& w);
    // The caret to caret; the anchor with it, unless the selection is to be kept and extended.
    void moveCaret(Window& w, std::size_t caret, bool extend = false);
    std::size_t selectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    std::size_t selectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }

    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    std::size_t limit_ = 0;  // 0: none
};

}  // namespace ui::detail
