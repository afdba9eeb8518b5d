/*
 * Thin reads of the windowing core's internal state for the test support; a handle the window
 * table does not find gives template 0.
 */
#include "tests/support/ui/core_hooks.h"

#include "platform/ui/afx/temporary_wrappers.h"
#include "platform/ui/afx/wnd.h"
#include "platform/ui/core_state.h"
#include "platform/ui/window_table.h"

namespace ui {

int dialogTemplateId(HWND hwnd) {
    const detail::Window* w = detail::find(hwnd);
    return w ? w->templateId : 0;
}

bool busyCursorShown() { return detail::core().busyPushes > 0; }

std::size_t temporaryWrapperCount() { return afx_detail::temporaryWrappers().size(); }

}  // namespace ui
