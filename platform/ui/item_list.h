// The rows of a combo box or list box with their selection: added at the end or, sorted, before
// the first row that compares greater without regard to case (equal rows keep the order they
// were added in); the selection follows its row when rows are inserted before it.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/win_types.h"

namespace ui::detail {

class ItemList {
public:
    explicit ItemList(bool sorted) : sorted_(sorted) {}

    int add(std::string text);  // returns the row's index
    void clear();
    int count() const { return static_cast<int>(rows_.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    const std::string& at(int index) const { return rows_[static_cast<std::size_t>(index)]; }
    int selection() const { return selection_; }
    // Selects the row; an index out of range clears the selection and returns false.
    bool select(int index);
    // The first row after the selection (wrapping) that starts with ch, -1 for none.
    int findByInitial(char ch) const;

    // The messages both controls share: the text length or text of a row (-1 out of range).
    LRESULT textLength(WPARAM index) const;
    LRESULT copyRow(WPARAM index, LPARAM buffer) const;

private:
    bool sorted_;
    std::vector<std::string> rows_;
    int selection_ = -1;
};

// The new selection for a navigation key (arrows, Home, End, Page Up/Down by page rows), or
// the current one for other keys.
int moveSelection(int current, int count, WPARAM key, int pageRows);

}  // namespace ui::detail
