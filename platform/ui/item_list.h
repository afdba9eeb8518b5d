// The rows of a combo box or list box with their selection: added at the end or, sorted, before
// the first row that compares greater without regard to case (equal rows keep the order they
// were added in); the selection follows its row when rows are inserted before it.
#pragma once

#include <cstdint>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <string>

#include "platform/ui/win_types.h"

namespace ui::detail {

class ItemList {
public:
    explicit ItemList(bool sorted) : rows_(RowLess{sorted}) {}

    int add(std::string text);  // returns the row's index
    void clear();
    int count() const { return static_cast<int>(rows_.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    const std::string& at(int index) const {
        return rows_.find_by_order(static_cast<std::size_t>(index))->text;
    }
    int selection() const { return selection_; }
    // Selects the row; an index out of range clears the selection and returns false.
    bool select(int index);
    // The first row after the selection (wrapping) that starts with ch, -1 for none.
    int findByInitial(char ch) const;

    // The messages both controls share: the text length or text of a row (-1 out of range).
    LRESULT textLength(WPARAM index) const;
    LRESULT copyRow(WPARAM index, LPARAM buffer) const;

private:
    struct Row {
        std::string text;
        std::uint64_t added;  // the count of rows added before it: equal texts keep that order
    };
    struct RowLess {
        bool sorted;
        bool operator()(const Row& a, const Row& b) const;
    };
    // A tree that knows each row's index: a row added anywhere costs a logarithmic time, so a
    // sorted list filled in any order is filled in n log n.
    using Rows = __gnu_pbds::tree<Row, __gnu_pbds::null_type, RowLess, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;

    Rows rows_;
    std::uint64_t added_ = 0;
    int selection_ = -1;
};

// The new selection for a navigation key (arrows, Home, End, Page Up/Down by page rows), or
// the current one for other keys.
int moveSelection(int current, int count, WPARAM key, int pageRows);

}  // namespace ui::detail
