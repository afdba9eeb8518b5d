// A top-level window's tree as the geometry sees it: one ItemShape per child window, hidden ones
// included (so that nothing moves when a control is shown or hidden), with the handle of each.
//
// Kinds: "Button" by its type (group box, check box, push button); "Static" by its type (icon,
// bitmap, text); "#32770" children (property pages) are containers laid out on their own; other
// classes by name (edit, combo box, list box, progress bar, tab strip). Texts are the shown
// labels ("&" marks removed). Reads only the windows' current state.
#pragma once

#include <vector>

#include "platform/term/geometry.h"
#include "platform/ui/window.h"

namespace term {

// A window with the handles of its children, parallel to ItemShape::children.
struct WindowItem {
    HWND hwnd = nullptr;
    ItemKind kind = ItemKind::Text;
    std::vector<WindowItem> children;
};

struct WindowShapes {
    int width = 0;  // of the top-level window, in dialog units
    int height = 0;
    std::vector<ItemShape> shapes;
    std::vector<WindowItem> items;  // parallel to shapes
};

ItemKind itemKind(HWND hwnd);
WindowShapes windowShapes(HWND topLevel);
// Whether two shape lists would be laid out the same.
bool sameShapes(const std::vector<ItemShape>& a, const std::vector<ItemShape>& b);

}  // namespace term
