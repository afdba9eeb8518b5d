// The bottom border of the window in front: a sheet's key hint only where it stands clear of the
// corners, a note instead of it.
#include "platform/term/scene_painter.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/term/glyphs.h"
#include "platform/term/text.h"

namespace {

using term::CellRect;
using term::ItemKind;
using term::PlacedWindow;

// A sheet (a window with a tab strip) cols wide on a screen just wide enough, its bottom border
// as drawn.
std::u32string bottomBorder(int cols, std::u32string_view note) {
    term::CellBuffer buffer(cols, 6);
    term::ScenePainter painter(buffer, term::asciiGlyphs());
    const std::vector<PlacedWindow> windows = {
        {nullptr, {0, 0, cols, 6}, true, 4, {{nullptr, ItemKind::TabStrip, {1, 1, cols - 2, 1}}}}};
    painter.paint(windows, note, {0, 0, cols, 6});
    std::u32string line;
    for (int c = 0; c < cols; ++c) line += buffer.at(c, 5).ch;
    return line;
}

TEST(ScenePainter, TheKeyHintKeepsABlankFromEachCornerOrIsLeftOut) {
    const term::Glyphs& g = term::asciiGlyphs();
    const std::u32string hint =
        term::keyHint({nullptr, {}, true, 4, {{nullptr, ItemKind::TabStrip, {}}}});
    const int width = term::textCells(hint);
    ASSERT_GT(width, 0);
    for (int extra = 0; extra <= 5; ++extra) {
        SCOPED_TRACE(extra);
        const int cols = width + extra;
        const std::u32string line = bottomBorder(cols, U"");
        EXPECT_EQ(line.front(), g.bottomLeft);
        EXPECT_EQ(line.back(), g.bottomRight);
        const bool shown = line.find(hint) != std::u32string::npos;
        // The corners, a blank on each side, the hint: four cells more than the hint itself.
        EXPECT_EQ(shown, extra >= 4);
        if (!shown) {
            EXPECT_EQ(line.substr(1, static_cast<std::size_t>(cols - 2)),
                      std::u32string(static_cast<std::size_t>(cols - 2), g.horizontal));
        }
    }
}

TEST(ScenePainter, ANoteTakesTheKeyHintsPlace) {
    const std::u32string line = bottomBorder(80, U" Working ");
    EXPECT_NE(line.find(U" Working "), std::u32string::npos);
    EXPECT_EQ(line.find(U"Tab next"), std::u32string::npos);
}

}  // namespace
