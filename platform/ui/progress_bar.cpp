/*
 * Keeps a progress bar's position and repaints it on change; other messages go to defaultProc.
 */
#include "platform/ui/progress_bar.h"

#include <algorithm>

namespace ui::detail {

LRESULT ProgressBar::handle(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case PBM_SETPOS: {
            const int previous = position_;
            // 150 is stored as 100; sending 150 again then changes nothing and skips the repaint.
            position_ = std::clamp(static_cast<int>(wParam), 0, 100);
            if (position_ != previous) invalidate(w.handle);
            return previous;
        }
        case PBM_GETPOS:
            return position_;
        default:
            return defaultProc(w, message, wParam, lParam);
    }
}

}  // namespace ui::detail
