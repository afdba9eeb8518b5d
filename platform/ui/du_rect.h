// A place in dialog units: its top left corner and its size, as a template gives a control's.
#pragma once

namespace ui {

struct DuRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

}  // namespace ui
