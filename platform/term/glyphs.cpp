/*
 * Supplies two character sets, each built on first use and shared by reference; the values are
 * positional, so their order must follow the fields of Glyphs.
 */
#include "platform/term/glyphs.h"

namespace term {

const Glyphs& unicodeGlyphs() {
    static const Glyphs g{U'─', U'│', U'┌', U'┐', U'└',
                          U'┘', U'░', U'█', U'▀', U'●',
                          U'○', U'▓', U'▼', U'…', {U' ', U'░', U'▒', U'▓', U'█'}};
    return g;
}

const Glyphs& asciiGlyphs() {
    static const Glyphs g{U'-', U'|', U'+', U'+', U'+',
                          U'+', U'.', U'#', U'"', U'*',
                          U'o', U'#', U'v', U'.', {U' ', U'.', U':', U'+', U'#'}};
    return g;
}

}  // namespace term
