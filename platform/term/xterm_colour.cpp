/*
 * Maps RGB values to xterm-256 indexes, and turns such indexes back into a brightness that selects
 * a shade glyph.
 */
#include "platform/term/xterm_colour.h"

#include <algorithm>
#include <iterator>

namespace term {

int xtermColour(std::uint32_t rgb) {
    const int r = static_cast<int>((rgb >> 16) & 0xFF);
    const int g = static_cast<int>((rgb >> 8) & 0xFF);
    const int b = static_cast<int>(rgb & 0xFF);
    // Picks the nearest cube step by thresholds about midway between neighbours: 154 gives 2
    // (135), 155 gives 3 (175).
    auto level = [](int v) { return v < 48 ? 0 : v < 115 ? 1 : (v - 35) / 40; };
    static constexpr int steps[] = {0, 95, 135, 175, 215, 255};
    const int cr = level(r), cg = level(g), cb = level(b);
    auto sq = [](int v) { return v * v; };
    const int cubeError = sq(steps[cr] - r) + sq(steps[cg] - g) + sq(steps[cb] - b);
    // The ramp runs from 8 to 238 in tens: an average of 128 gives 12, while white's 25 is clamped
    // to 23.
    const int grey = std::clamp(((r + g + b) / 3 - 3) / 10, 0, 23);
    const int greyValue = 8 + 10 * grey;
    const int greyError = sq(greyValue - r) + sq(greyValue - g) + sq(greyValue - b);
    // A tie goes to the cube, so pure white, exact there, becomes 231.
    return greyError < cubeError ? 232 + grey : 16 + 36 * cr + 6 * cg + cb;
}

namespace {

// The perceived brightness, 0..255, of an xterm-256 colour.
int xtermBrightness(int index) {
    static constexpr int basic[16][3] = {
        {0, 0, 0},     {205, 0, 0},     {0, 205, 0},     {205, 205, 0},  {0, 0, 238}, {205, 0, 205},
        {0, 205, 205}, {229, 229, 229}, {127, 127, 127}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
        {92, 92, 255}, {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    static constexpr int steps[] = {0, 95, 135, 175, 215, 255};
    // An index outside 0..255 stays black.
    int r = 0, g = 0, b = 0;
    if (index >= 0 && index < 16) {
        r = basic[index][0], g = basic[index][1], b = basic[index][2];
    } else if (index >= 16 && index < 232) {
        const int c = index - 16;
        // Undoes the cube formula: 208 leaves 192, hence steps 5, 2 and 0, or (255, 135, 0).
        r = steps[c / 36], g = steps[(c / 6) % 6], b = steps[c % 6];
    } else if (index >= 232 && index < 256) {
        r = g = b = 8 + 10 * (index - 232);
    }
    // The weights add up to 1000, so white gives exactly 255.
    return (299 * r + 587 * g + 114 * b) / 1000;
}

}  // namespace

char32_t pictureShade(const Glyphs& glyphs, int upper, int lower) {
    constexpr int levels = static_cast<int>(std::size(Glyphs{}.shades));
    const int brightness = (xtermBrightness(upper) + xtermBrightness(lower)) / 2;
    return glyphs.shades[std::min(levels - 1, brightness * levels / 256)];
}

}  // namespace term
