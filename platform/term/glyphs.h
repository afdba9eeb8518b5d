// The characters the drawing uses, in Unicode and in an ASCII fallback for terminals whose
// locale is not UTF-8.
#pragma once

namespace term {

struct Glyphs {
    char32_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
    char32_t shade;      // a greyed, empty field
    char32_t full;       // the done part of a progress bar
    char32_t upperHalf;  // a bitmap's two pixels per cell
    char32_t lightOn;    // a green light
    char32_t lightOff;   // a red light: another glyph, so it reads without colour too
    char32_t thumb;      // a list's scroll position
    char32_t dropArrow;  // a combo box
    char32_t ellipsis;   // the busy mark
    char32_t shades[5];  // a picture's brightness where there is no colour, darkest first
};

const Glyphs& unicodeGlyphs();
const Glyphs& asciiGlyphs();

}  // namespace term
