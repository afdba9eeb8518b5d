// How a role looks on a terminal: with colours, or in monochrome where everything must still
// read (focus and selection in reverse video, fields underlined, the default button bold,
// disabled things dim). Pure, so that both tables can be checked.
#pragma once

#include "platform/term/cell.h"

namespace term {

enum LookAttr : unsigned {
    LookBold = 0x1,
    LookUnderline = 0x2,
    LookReverse = 0x4,
    LookDim = 0x8,
};

struct Look {
    short fg = -1;  // 0..7 (black, red, green, yellow, blue, magenta, cyan, white); -1 default
    short bg = -1;
    unsigned attrs = 0;
};

Look lookOf(Role role, bool colour);

}  // namespace term
