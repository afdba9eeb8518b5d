// What a click on a cell reaches: the control under it in the window in front that holds the
// cell, with the row or tab under the pointer for list boxes, dropped combo lists and tab strips
// (-1 for the control itself), and the byte before the character under the pointer for edits.
// Static texts, pictures and group boxes take no clicks: a click on them reaches nothing. Reads the
// windows' state only.
#pragma once

#include <vector>

#include "platform/term/scene.h"

namespace term {

struct Hit {
    HWND hwnd = nullptr;  // null: nothing there
    LPARAM item = -1;
};

Hit hitTest(const std::vector<PlacedWindow>& windows, int col, int row, int screenRows);

}  // namespace term
