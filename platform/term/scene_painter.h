// Draws the arranged windows into the cell buffer: the desktop, each window bottom first with
// its border, caption and visible controls, a dropped combo list above everything, and the busy
// mark while the busy cursor is on. A window that does not fit the terminal is not drawn: the
// screen says that the terminal is too small instead.
#pragma once

#include <vector>

#include "platform/term/control_painter.h"
#include "platform/term/scene.h"

namespace term {

struct Cursor {
    int col = -1;  // -1: hidden
    int row = -1;
};

class ScenePainter {
public:
    ScenePainter(CellBuffer& buffer, const Glyphs& glyphs);

    // Returns where the terminal's cursor goes: at the caret of the focused edit, else hidden.
    Cursor paint(const std::vector<PlacedWindow>& windows, bool busy);

private:
    CellBuffer& buffer_;
    Painter painter_;
    ControlPainter controls_;

    void paintWindow(const PlacedWindow& window);
    void paintBusyMark(const std::vector<PlacedWindow>& windows);
};

// The notice shown when a window does not fit the terminal.
std::u32string tooSmallNotice(int cols, int rows);
// The busy mark.
std::u32string busyMark(const Glyphs& glyphs);

}  // namespace term
