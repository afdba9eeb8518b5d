// Colours of the terminal: the xterm-256 palette a bitmap's pixels are drawn in, and the shades
// that stand for them without colour.
#pragma once

#include <cstdint>

#include "platform/term/glyphs.h"

namespace term {

// The xterm-256 index nearest to 0xRRGGBB (the 6x6x6 cube or the grey ramp).
int xtermColour(std::uint32_t rgb);

// What a picture's cell (the upper and lower pixel's xterm-256 indexes) looks like without
// colour: the glyph of its brightness, from the darkest shade (black) to the brightest (white).
char32_t pictureShade(const Glyphs& glyphs, int upper, int lower);

}  // namespace term
