// Draws the arranged windows into the cell buffer: the desktop, each window bottom first with
// its border, caption and visible controls, a dropped combo list above everything, and in the
// bottom border of the window in front the busy mark while the program works, else its key hint. A
// window that does not fit the terminal is not drawn: the screen says that the terminal is too
// small instead.
//
// Drawing may be limited to an area: only what overlaps it is drawn, clipped to it, in the same
// order, so the area ends up as a drawing of the whole screen would leave it.
#pragma once

#include <vector>

#include "platform/term/control_painter.h"
#include "platform/term/scene.h"

namespace term {

class ScenePainter {
public:
    ScenePainter(CellBuffer& buffer, const Glyphs& glyphs);

    // Draws what overlaps area. Returns where the terminal's cursor goes: on the focused control
    // (ControlPainter::cursorOn), none when no control of a drawn window has the focus.
    // note (the busy mark, a paste cut short) goes on the bottom border of the window in front
    // instead of its key hint.
    Cursor paint(const std::vector<PlacedWindow>& windows, std::u32string_view note,
                 const CellRect& area);

private:
    CellBuffer& buffer_;
    Painter painter_;
    ControlPainter controls_;

    void paintWindow(const PlacedWindow& window, const CellRect& area);
};

// The line the busy mark is drawn on.
CellRect busyMarkLine(const std::vector<PlacedWindow>& windows, int cols, int rows);

// The notice shown when a window does not fit the terminal.
std::u32string tooSmallNotice(int cols, int rows);
// The busy mark.
std::u32string busyMark(const Glyphs& glyphs);
// The note of a paste cut to what a box of limit characters takes.
std::u32string pasteCutNote(std::size_t limit);
// The keys shown in a window's bottom border while the program is idle: a property sheet's (a
// window with a tab strip); none for other windows.
std::u32string keyHint(const PlacedWindow& window);

}  // namespace term
