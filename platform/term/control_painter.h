// Draws one control at its place from its current state, read through its messages (text,
// check, selection, rows, caret, position, image); drawing never changes a control.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/term/painter.h"
#include "platform/term/scene.h"

namespace term {

// Where the terminal's cursor stands, and whether it shows.
struct Cursor {
    int col = -1;  // -1: nowhere (hidden)
    int row = -1;
    bool shown = false;
    friend bool operator==(const Cursor&, const Cursor&) = default;
};

class ControlPainter {
public:
    // unicode: icons drawn with their Unicode glyph, else their ASCII one.
    explicit ControlPainter(bool unicode) : unicode_(unicode) {}

    // sx: the window's dialog units per column (for list tab stops).
    void draw(Painter& painter, const PlacedItem& item, double sx);
    // The dropped list of a combo box, when it is dropped.
    void drawDropList(Painter& painter, const PlacedItem& combo, int screenRows);
    // Where the cursor stands on the control with the focus, for whoever follows it (a screen
    // reader, a magnifier): an edit's caret, shown; hidden, a button's first letter, a check
    // box's box, a list's selected row (its top row without one), a combo box's text or its
    // dropped list's selected row, the active tab's caption.
    static Cursor cursorOn(const PlacedItem& item, int screenRows);

private:
    bool unicode_;
    std::map<int, std::vector<std::uint8_t>> bitmaps_;  // xterm colours of each bitmap's pixels

    void drawIcon(Painter& painter, const PlacedItem& item);
    void drawBitmap(Painter& painter, const PlacedItem& item);
};

// The control's text as a label: "&" marks removed, the mnemonic's index in characters.
Label controlLabel(HWND hwnd);
// Enabled as drawn: it and every container below its top-level window (a disabled owner
// under a modal dialog keeps its look).
bool drawnEnabled(HWND hwnd);

}  // namespace term
