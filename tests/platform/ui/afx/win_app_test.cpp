// CWinApp: which messages its pre-translation consumes, its idle work, AfxGetApp.

#include <sys/wait.h>

#include <cstdlib>

#include "platform/ui/afx/dialog.h"
#include "platform/ui/modal_loop.h"
#include "tests/platform/ui/afx/afx_fixture.h"
#include "tests/support/ui/core_hooks.h"

namespace {

using namespace afxtest;

// Drives the application object directly, with no message loop of its own, against two kinds of
// window: a dialog attached to a CDialog and a plain host window with an edit that no framework
// object owns. That pair lets each test tell the framework's windows from foreign ones, in message
// pre-translation, idle painting and the wrappers FromHandle makes. The last test runs a separate
// program, since destruction at exit can't be observed from inside this one.
class WinAppTest : public AfxTest {
protected:
    void SetUp() override {
        dialogHwnd = ::CreateDialog(IDD_TEST_DIALOG, nullptr, &dialog);
        foreign = ::CreateWindow(WC_DIALOG, "Host", WS_POPUP, 0, 0, 100, 100, nullptr, 0);
        foreignEdit = ::CreateWindow(WC_EDIT, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 50, 14,
                                     foreign, 7);
        ASSERT_NE(dialogHwnd, nullptr);
        ASSERT_NE(foreignEdit, nullptr);
    }
    void TearDown() override {
        ::DestroyWindow(dialogHwnd);
        ::DestroyWindow(foreign);
    }

    CDialog dialog{IDD_TEST_DIALOG};
    HWND dialogHwnd = nullptr;
    HWND foreign = nullptr;
    HWND foreignEdit = nullptr;
};

TEST_F(WinAppTest, IsTheApplicationObject) {
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_STREQ(app.m_pszAppName, "tavorin.dll");
}

TEST_F(WinAppTest, PreTranslateConsumesOnlyWhatItsOwnWindowsUseAndThreadMessages) {
    struct Case {
        const char* what;
        HWND hwnd;
        UINT message;
        WPARAM wParam;
        BOOL consumed;
    };
    // The same Tab is consumed in the dialog and left alone in the foreign edit, so the window
    // decides as well as the key. A null hwnd marks a thread message.
    const Case cases[] = {
        {"thread message", nullptr, WM_APP + 1, 0, TRUE},
        {"Tab in the module's dialog", ::GetDlgItem(dialogHwnd, IDC_EDIT), WM_KEYDOWN, VK_TAB,
         TRUE},
        {"Esc in the module's dialog", ::GetDlgItem(dialogHwnd, IDC_EDIT), WM_KEYDOWN, VK_ESCAPE,
         TRUE},
        {"a click in the module's dialog", ::GetDlgItem(dialogHwnd, IDC_BUTTON), WM_LBUTTONDOWN, 0,
         FALSE},
        {"Tab in someone else's window", foreignEdit, WM_KEYDOWN, VK_TAB, FALSE},
        {"a timer of someone else's window", foreign, WM_TIMER, 1, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MSG msg;
        msg.hwnd = c.hwnd;
        msg.message = c.message;
        msg.wParam = c.wParam;
        EXPECT_EQ(app.PreTranslateMessage(&msg), c.consumed);
    }
}

TEST_F(WinAppTest, IdleCountZeroPaintsTheFrameworksWindowsAndAsksForMore) {
    ::ShowWindow(dialogHwnd, SW_SHOW);
    ::UpdateWindow(dialogHwnd);
    ui::headless().resetPaintCounts();
    dialog.Invalidate();
    EXPECT_TRUE(app.OnIdle(0));
    EXPECT_EQ(ui::headless().paintCount(dialogHwnd), 1);
    // The second call still returns TRUE though it paints nothing: the result asks for the next
    // idle count and does not report painting.
    EXPECT_TRUE(app.OnIdle(0));
    EXPECT_EQ(ui::headless().paintCount(dialogHwnd), 1);  // nothing more to paint
}

TEST_F(WinAppTest, IdleCountOneReleasesTemporaryWrappersAndEndsTheIdleWork) {
    CWnd* wrapper = CWnd::FromHandle(foreign);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->m_hWnd, foreign);
    EXPECT_EQ(CWnd::FromHandle(foreign), wrapper);
    // The attached dialog yields its own object, which is why the count below is 1 and not 2.
    EXPECT_EQ(CWnd::FromHandle(dialogHwnd), &dialog);  // attached windows need no wrapper
    EXPECT_EQ(ui::temporaryWrapperCount(), 1u);
    EXPECT_FALSE(app.OnIdle(1));
    EXPECT_EQ(ui::temporaryWrapperCount(), 0u);
}

TEST_F(WinAppTest, TemporaryWrappersSurviveTheIdleTimeOfAModalLoop) {
    // Made before the loop starts, so a release during the loop's idle time would show as 0 inside
    // the step.
    CWnd::FromHandle(foreign);
    std::size_t duringLoop = 0;
    CDialog modal(IDD_TEST_DIALOG);
    user.on("Test Dialog", [&](ui::DialogView& v) {
        duringLoop = ui::temporaryWrapperCount();
        v.escape();
    });
    EXPECT_EQ(modal.DoModal(), IDCANCEL);
    EXPECT_EQ(duringLoop, 1u);
    ui::runIdle();
    EXPECT_EQ(ui::temporaryWrapperCount(), 0u);
}

// The application object's destructor runs after the statics made after it (the window table,
// the temporaries' storage when they came later) and still releases the wrappers cleanly.
TEST(WinAppAtExitTest, AProgramWithAWrapperMadeAfterTheApplicationExitsCleanly) {
    const int status = std::system(AFX_APP_EXIT_PROGRAM);
    // WEXITSTATUS means something only after a normal exit, so this check must come first and stop
    // the test.
    ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "128 + n: ended by signal n";
}

}  // namespace
