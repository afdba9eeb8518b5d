/*
 * Keeps rows in an ordered tree that can turn a row into its index and back, with the selection
 * held as an index beside it. Whoever changes the rows must therefore correct the selection too,
 * as add and clear do.
 */
#include "platform/ui/item_list.h"

#include <algorithm>
#include <cstring>

#include "platform/sys/text.h"
#include "platform/ui/messages.h"

namespace ui::detail {

bool ItemList::RowLess::operator()(const Row& a, const Row& b) const {
    if (sorted) {
        if (const int order = plat::compareNoCase(a.text, b.text); order != 0) return order < 0;
    }
    // The running number makes rows with equal text distinct; the tree holds no duplicates and
    // would drop the second. Unsorted, it is the whole order.
    return a.added < b.added;
}

int ItemList::add(std::string text) {
    const auto at = rows_.insert(Row{std::move(text), added_++}).first;
    const int index = static_cast<int>(rows_.order_of_key(*at));
    // With row 2 selected, a row inserted at 2 or before moves the selection to 3. No selection,
    // -1, is below any index and stays.
    if (selection_ >= index) ++selection_;
    return index;
}

void ItemList::clear() {
    rows_.clear();
    selection_ = -1;
}

bool ItemList::select(int index) {
    selection_ = valid(index) ? index : -1;
    return selection_ == index;
}

int ItemList::findByInitial(char ch) const {
    for (int step = 1; step <= count(); ++step) {
        // With row 2 of 4 selected the order is 3, 0, 1, 2: the selected row is tried last. With
        // none selected it begins at 0.
        const int i = (std::max(selection_, -1) + step + count()) % count();
        if (!at(i).empty() && plat::equalsNoCase(at(i)[0], ch)) return i;
    }
    return -1;
}

LRESULT ItemList::textLength(WPARAM index) const {
    const int i = static_cast<int>(index);
    return valid(i) ? static_cast<LRESULT>(at(i).size()) : -1;
}

LRESULT ItemList::copyRow(WPARAM index, LPARAM buffer) const {
    const int i = static_cast<int>(index);
    if (!valid(i) || !buffer) return -1;
    // The caller's buffer holds the row's length + 1 bytes (as textLength said).
    std::memcpy(reinterpret_cast<char*>(buffer), at(i).c_str(), at(i).size() + 1);
    return static_cast<LRESULT>(at(i).size());
}

int moveSelection(int current, int count, WPARAM key, int pageRows) {
    // An empty list has no valid range to clamp to.
    if (count == 0) return current;
    int next = current;
    switch (key) {
        case VK_UP:
            next = current - 1;
            break;
        case VK_DOWN:
            next = current + 1;
            break;
        case VK_HOME:
            next = 0;
            break;
        case VK_END:
            next = count - 1;
            break;
        case VK_PRIOR:
            next = current - pageRows;
            break;
        case VK_NEXT:
            next = current + pageRows;
            break;
        default:
            return current;
    }
    // From no selection, -1, both Up and Down arrive at row 0.
    return std::clamp(next, 0, count - 1);
}

}  // namespace ui::detail
