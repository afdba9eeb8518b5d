/*
 * Checks the mapping from 24-bit RGB to xterm palette indices, then the choice of a shade glyph
 * for a picture cell from two such indices. The second test builds its RGB inputs with the first
 * function, so a wrong mapping can upset both.
 */
#include "platform/term/xterm_colour.h"

#include <gtest/gtest.h>

namespace {

TEST(XtermColour, MapsToTheCubeAndTheGreyRamp) {
    // The colour cube starts at 16 and red counts 36 a step, so full red is 16 + 5 * 36 = 196.
    EXPECT_EQ(term::xtermColour(0xFF0000), 196);
    EXPECT_EQ(term::xtermColour(0x00FF00), 46);
    EXPECT_EQ(term::xtermColour(0x000000), 16);
    EXPECT_EQ(term::xtermColour(0x808080), 244);
}

// A picture without colour: a cell's two pixels read as one brightness, darkest to brightest.
TEST(PictureShade, BrightnessPicksTheShade) {
    const int black = term::xtermColour(0x000000), white = term::xtermColour(0xFFFFFF);
    const int midGrey = term::xtermColour(0x808080), navy = term::xtermColour(0x000080);
    const int yellow = term::xtermColour(0xFFFF00), lightGrey = term::xtermColour(0xB0B0B0);
    struct Case {
        const char* what;
        int upper, lower;
        char32_t unicode, ascii;
    } cases[] = {
        {"black", black, black, U' ', U' '},
        {"white", white, white, U'█', U'#'},
        {"black over white", black, white, U'▒', U':'},
        {"mid grey", midGrey, midGrey, U'▒', U':'},
        {"navy is dark", navy, navy, U' ', U' '},
        {"light grey", lightGrey, lightGrey, U'▓', U'+'},
        {"yellow is bright", yellow, yellow, U'█', U'#'},
        {"a basic colour index", 15, 15, U'█', U'#'},
        {"no colour at all", -1, -1, U' ', U' '},
    };
    // Black over white comes out as the same middle shade as grey on both pixels; -1, no colour,
    // reads as dark.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(term::pictureShade(term::unicodeGlyphs(), c.upper, c.lower), c.unicode);
        EXPECT_EQ(term::pictureShade(term::asciiGlyphs(), c.upper, c.lower), c.ascii);
    }
}

}  // namespace
