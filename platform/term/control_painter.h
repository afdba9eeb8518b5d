// Draws one control at its place from its current state, read through its messages (text,
// check, selection, rows, caret, position, image); drawing never changes a control.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/term/painter.h"
#include "platform/term/scene.h"

namespace term {

class ControlPainter {
public:
    // unicode: icons drawn with their Unicode glyph, else their ASCII one.
    explicit ControlPainter(bool unicode) : unicode_(unicode) {}

    // sx: the window's dialog units per column (for list tab stops).
    void draw(Painter& painter, const PlacedItem& item, double sx);
    // The dropped list of a combo box, when it is dropped.
    void drawDropList(Painter& painter, const PlacedItem& combo, int screenRows);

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
