// Where the top-level windows are on the terminal: each visible one laid out (layoutDialog) and
// placed, dialogs centred on the screen, message boxes centred over their owner; every control
// with its cells on the screen, hidden ones included, parents before their children.
//
// A window's layout is kept and reused while its shapes and the screen's size stay the same, so
// drawing it again costs no layout. arrange() reads the windows' state only.
#pragma once

#include <map>
#include <vector>

#include "platform/term/window_shapes.h"

namespace term {

struct PlacedItem {
    HWND hwnd = nullptr;
    ItemKind kind = ItemKind::Text;
    CellRect cells;  // on the screen
    friend bool operator==(const PlacedItem&, const PlacedItem&) = default;
};

struct PlacedWindow {
    HWND hwnd = nullptr;
    CellRect frame;  // the window with its border
    bool fits = false;
    double sx = 4;  // dialog units per column (list tab stops)
    std::vector<PlacedItem> items;
    friend bool operator==(const PlacedWindow&, const PlacedWindow&) = default;
};

// The dropped list of a combo box of `count` rows: below it, or above when there is no room
// below, inside a screen of screenRows.
CellRect dropListRect(const CellRect& combo, int count, int screenRows);

class Scene {
public:
    // The visible top-level windows, bottom first, for a cols x rows screen.
    std::vector<PlacedWindow> arrange(int cols, int rows);
    // Drops what is kept of a window that goes away.
    void forget(HWND hwnd) { layouts_.erase(hwnd); }

private:
    struct Kept {
        int cols = 0;
        int rows = 0;
        WindowShapes shapes;
        Layout layout;
    };
    std::map<HWND, Kept> layouts_;

    const Kept& layoutOf(HWND hwnd, int cols, int rows);
};

}  // namespace term
