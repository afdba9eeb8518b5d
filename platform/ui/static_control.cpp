/*
 * Holds the picture id of a static control and reports its dialog code; defaultProc handles the
 * rest.
 */
#include "platform/ui/static_control.h"

#include <utility>

namespace ui::detail {

LRESULT StaticControl::handle(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case STM_SETIMAGE:
            // Invalidates even when the id stays the same.
            invalidate(w.handle);
            return std::exchange(image_, static_cast<int>(wParam));
        case STM_GETIMAGE:
            return image_;
        default:
            return defaultProc(w, message, wParam, lParam);
    }
}

}  // namespace ui::detail
