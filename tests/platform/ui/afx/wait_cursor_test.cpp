// The busy cursor: counted, balanced on every way out of a CWaitCursor scope.

#include "platform/ui/afx/wait_cursor.h"

#include <stdexcept>

#include "platform/ui/modal_loop.h"
#include "tests/platform/ui/afx/afx_fixture.h"
#include "tests/support/ui/core_hooks.h"

namespace {

using afxtest::AfxTest;

// Begins and ends the busy cursor through the application object, the ui layer and CWaitCursor
// scopes, then reads two things after each step: the application's own count and whether the
// cursor shows. The two can differ, because the cursor is shared with other callers while the
// count covers only the application's begins.
class WaitCursorTest : public AfxTest {};

TEST_F(WaitCursorTest, NestedBeginsShowItUntilTheLastEnd) {
    app.BeginWaitCursor();
    app.BeginWaitCursor();
    EXPECT_TRUE(ui::headless().busyCursor());
    app.EndWaitCursor();
    EXPECT_TRUE(ui::headless().busyCursor());
    app.EndWaitCursor();
    EXPECT_FALSE(ui::headless().busyCursor());
    EXPECT_EQ(app.WaitCursorCount(), 0);
}

TEST_F(WaitCursorTest, AnEndWithoutBeginTakesNothingFromOthers) {
    // Pushed without the application, so its count stays 0 while the cursor shows; an unmatched
    // end must not pop it.
    ui::pushBusyCursor();  // someone else's
    app.EndWaitCursor();
    EXPECT_TRUE(ui::busyCursorShown());
    EXPECT_EQ(app.WaitCursorCount(), 0);
    ui::popBusyCursor();
    EXPECT_FALSE(ui::busyCursorShown());
}

TEST_F(WaitCursorTest, ScopeEndsItOnReturnAndOnException) {
    {
        CWaitCursor busy;
        EXPECT_TRUE(ui::headless().busyCursor());
    }
    EXPECT_FALSE(ui::headless().busyCursor());
    try {
        CWaitCursor outer;
        CWaitCursor inner;
        EXPECT_EQ(app.WaitCursorCount(), 2);
        throw std::runtime_error("exchange failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(app.WaitCursorCount(), 0);
    EXPECT_FALSE(ui::headless().busyCursor());
}

}  // namespace
