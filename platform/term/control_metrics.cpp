#include "platform/term/control_metrics.h"

#include <algorithm>

#include "platform/term/text.h"

namespace term {

std::vector<TabSpan> tabSpans(const std::vector<std::u32string>& captions, int active, int cols) {
    // Each tab is its caption with a cell either side; the active one is bracketed.
    std::vector<TabSpan> spans;
    int width = 0;
    for (const auto& c : captions) {
        spans.push_back({width, textCells(c) + 2});
        width += spans.back().cols;
    }
    // When they do not all fit, the strip is shifted so that the active tab shows.
    if (width > cols && active >= 0 && active < static_cast<int>(spans.size())) {
        const TabSpan& on = spans[static_cast<std::size_t>(active)];
        const int shift = std::max(0, on.col + on.cols - cols);
        for (auto& s : spans) s.col -= shift;
    }
    return spans;
}

int editFirstShown(int caret, int cols) { return std::max(0, caret - (cols - 1)); }

int listFirstShown(int top, int count, int rows) {
    return std::clamp(top, 0, std::max(0, count - rows));
}

int dropListFirstShown(int selected, int shown) {
    return selected >= shown ? selected - shown + 1 : 0;
}

}  // namespace term
