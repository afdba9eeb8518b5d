// Where parts of a control lie in its cells, shared by drawing, hit-testing and the cursor.
#pragma once

#include <string>
#include <vector>

namespace term {

// Where each tab of a strip `cols` wide is drawn: its first column from the strip's start (it may
// be negative or past the end when they do not all fit) and its width, the caption with a cell
// either side. Drawing and hit-testing share it.
struct TabSpan {
    int col = 0;
    int cols = 0;
};
std::vector<TabSpan> tabSpans(const std::vector<std::u32string>& captions, int active, int cols);

// The first character an edit `cols` wide shows: scrolled just enough that the caret's cell is in
// view. Drawing and the terminal's cursor share it.
int editFirstShown(int caret, int cols);

// The first row a list `rows` high shows of its `count`, asked to show `top` first.
int listFirstShown(int top, int count, int rows);
// The first row a combo box's dropped list `shown` rows high shows: the selection in view.
int dropListFirstShown(int selected, int shown);

}  // namespace term
