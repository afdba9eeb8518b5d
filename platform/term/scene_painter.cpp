/*
 * Composes a screen from arranged windows in layers, later ones covering earlier ones: desktop,
 * windows, dropped lists, then the line on the front window's border. The buffer's clip carries
 * the area through all of them, narrowed while a window's controls are drawn and put back after.
 * One window that does not fit replaces all windows with a notice, though a note is still drawn.
 * The cursor is worked out apart from the area.
 */
#include "platform/term/scene_painter.h"

#include <algorithm>
#include <string>

#include "platform/term/control_metrics.h"
#include "platform/term/text.h"

namespace term {

std::u32string tooSmallNotice(int cols, int rows) {
    return decodeText("Terminal too small (" + std::to_string(cols) + " x " + std::to_string(rows) +
                      "): please enlarge it");
}

std::u32string keyHint(const PlacedWindow& window) {
    const bool pages =
        std::any_of(window.items.begin(), window.items.end(),
                    [](const PlacedItem& i) { return i.kind == ItemKind::TabStrip; });
    return pages ? U" Tab next  Ctrl+PgDn page  Alt+letter  Enter OK  Esc Cancel  F1 keys " : U"";
}

std::u32string busyMark(const Glyphs& glyphs) {
    return std::u32string(U" Working") + glyphs.ellipsis + U" ";
}

// The glyph set is recognised by its address, so a copy of the Unicode table would not count as
// Unicode.
ScenePainter::ScenePainter(CellBuffer& buffer, const Glyphs& glyphs)
    : buffer_(buffer), painter_(buffer, glyphs), controls_(&glyphs == &unicodeGlyphs()) {}

std::u32string pasteCutNote(std::size_t limit) {
    return decodeText(" Pasted text cut to the box's " + std::to_string(limit) + " characters ");
}

// The clip is set before the fill, so the fill and the notices can name whole-screen rectangles
// and still change nothing outside area.
Cursor ScenePainter::paint(const std::vector<PlacedWindow>& windows, std::u32string_view note,
                           const CellRect& area) {
    const CellRect screen{0, 0, buffer_.cols(), buffer_.rows()};
    buffer_.setClip(area);
    buffer_.fill(screen, U' ', Role::Desktop);
    Cursor cursor;
    // True for an empty list too, which leaves the bare desktop.
    const bool fits =
        std::all_of(windows.begin(), windows.end(), [](const PlacedWindow& w) { return w.fits; });
    if (!fits) {
        // Wrapped, so that even a narrow terminal shows it whole.
        const auto lines = wrapText(tooSmallNotice(screen.cols, screen.rows), screen.cols);
        const int top = (screen.rows - static_cast<int>(lines.size())) / 2;
        for (std::size_t i = 0; i < lines.size(); ++i)
            painter_.notice({0, top + static_cast<int>(i), screen.cols, 1}, lines[i],
                            Role::Message);
    } else {
        for (const PlacedWindow& w : windows)
            if (overlaps(w.frame, area)) paintWindow(w, area);
        // A second pass, after the last window, so that no window covers a list. The clip is back
        // to area by now, letting a list reach beyond its window's frame.
        for (const PlacedWindow& w : windows)
            for (const PlacedItem& item : w.items) {
                if (item.kind == ItemKind::Combo && IsWindowVisible(item.hwnd))
                    controls_.drawDropList(painter_, item, screen.rows);
            }
        // Not tested against area: a partial drawing must still return the cursor of a focused
        // control elsewhere.
        for (const PlacedWindow& w : windows)
            for (const PlacedItem& item : w.items)
                if (item.hwnd == GetFocus() && IsWindowVisible(item.hwnd))
                    cursor = ControlPainter::cursorOn(item, screen.rows);
    }
    // The bottom border of the window in front: the note, else the keys of a sheet when they fit
    // between its corners.
    const CellRect line = busyMarkLine(windows, screen.cols, screen.rows);
    if (!note.empty()) {
        painter_.notice(line, std::u32string(note), Role::Busy);
    } else if (fits && !windows.empty()) {
        const std::u32string hint = keyHint(windows.back());
        // The hint is 69 cells wide, so it needs a border of at least 73.
        if (!hint.empty() && textCells(hint) + 4 <= line.cols)
            painter_.notice(line, hint, Role::Frame);
    }
    buffer_.resetClip();
    return cursor;
}

// The border is drawn under the area's clip; the controls are then also held inside the frame.
// Hidden items are in the list, hence the visibility test for each.
void ScenePainter::paintWindow(const PlacedWindow& window, const CellRect& area) {
    painter_.window(window.frame, decodeText(GetWindowText(window.hwnd)));
    buffer_.setClip(intersect(window.frame, area));
    for (const PlacedItem& item : window.items)
        if (overlaps(item.cells, area) && IsWindowVisible(item.hwnd))
            controls_.draw(painter_, item, window.sx);
    // Back to area, not to the whole buffer: the windows and lists drawn next rely on it.
    buffer_.setClip(area);
}

CellRect busyMarkLine(const std::vector<PlacedWindow>& windows, int cols, int rows) {
    // On the bottom border of the window in front, where the eye is; the last row without one.
    if (windows.empty()) return {0, rows - 1, cols, 1};
    const CellRect& f = windows.back().frame;
    return {f.col, f.bottom() - 1, f.cols, 1};
}

}  // namespace term
