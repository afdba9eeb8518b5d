#include "tests/support/ui/core_hooks.h"

#include "platform/ui/core_state.h"
#include "platform/ui/window_table.h"

namespace ui {

void holdAbortMode(INT_PTR code) {
    detail::core().aborting = true;
    detail::core().abortHeld = true;
    detail::core().abortCode = code;
}

void endAbortMode() {
    detail::core().aborting = false;
    detail::core().abortHeld = false;
}

int dialogTemplateId(HWND hwnd) {
    const detail::Window* w = detail::find(hwnd);
    return w ? w->templateId : 0;
}

}  // namespace ui
