// The module's idle export as the host's loop calls it when its queue is empty.
#include "session/exports.h"

#include <gtest/gtest.h>

#include "platform/ui/afx/wnd.h"
#include "platform/ui/headless_backend.h"
#include "tests/session/session_fixture.h"
#include "tests/support/ui/core_hooks.h"

namespace sessiontest {
namespace {

// One call runs every idle step in order: first the damaged windows of the framework are
// painted, then the temporary window objects are dropped.
TEST_F(SessionTest, ProcessDllIdlePaintsTheFrameworksDamageThenDropsTheTemporaries) {
    CWnd attached;
    const HWND window =
        ::CreateWindow(WC_DIALOG, "Page", WS_POPUP | WS_VISIBLE, 0, 0, 60, 30, nullptr, 0);
    attached.Attach(window);
    ::UpdateWindow(window);
    const int paintsBefore = ui::headless().paintCount(window);
    ::InvalidateRect(window, nullptr, TRUE);
    CWnd::FromHandle(host);  // a temporary, as the framework makes them for handles it does not own
    ASSERT_GT(ui::temporaryWrapperCount(), 0u);

    ProcessDllIdle();

    EXPECT_EQ(ui::headless().paintCount(window), paintsBefore + 1);
    EXPECT_EQ(ui::temporaryWrapperCount(), 0u);
    attached.Detach();
    ::DestroyWindow(window);
}

}  // namespace
}  // namespace sessiontest
