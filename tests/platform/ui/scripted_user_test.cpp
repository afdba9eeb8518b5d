// The scripted user's own failures: they end every loop, quickly, and say what was on screen.
#include <chrono>

#include "platform/ui/message_box.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/modal_loop.h"
#include "tests/platform/ui/scripted_user_check.h"
#include "tests/platform/ui/ui_fixture.h"

namespace ui::test {
namespace {

// Makes scripted users fail on purpose and checks how the loops end and what the failure says. The
// users are built without reportingOptions(), so a failure lands in failures() for the test to
// read instead of failing the test. DialogBox and MessageBox then return IDABORT. Time is virtual,
// so the clock tells whether a wait ended by its time bound or because nothing could happen any
// more. A timer with an empty callback is enough to keep that time moving.
void noTick(HWND, UINT, UINT_PTR, DWORD) {}

class ScriptedUserTest : public UiTest {
protected:
    ScriptedUserTest() {
        registerDialog(dialogTemplate(
            903, "Selection",
            {control(IDOK, WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON),
             control(1004, WC_COMBOBOX, "", WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT)}));
    }
};

TEST_F(ScriptedUserTest, MissingWindowFailsQuicklyListingTheScreenAndEndsNestedLoops) {
    SetTimer(host_, 1, 500, noTick);  // time runs, so only the time bound can stop the wait
    LambdaHandler handler([](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m != WM_INITDIALOG) return false;
        // Gives the combo box a row, which the report on the screen has to list.
        SendMessage(GetDlgItem(hwnd, 1004), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Zeta"));
        return false;
    });
    const auto start = std::chrono::steady_clock::now();
    {
        // The block ends the first user before the second one is made.
        ScriptedUser user;
        // IDOK is 1, so the failure has to name control 1001.
        user.on("Selection", [](DialogView& d) { d.click(IDOK + 1000); });  // no such control
        EXPECT_EQ(DialogBox(903, host_, &handler), IDABORT);
        ASSERT_EQ(user.failures().size(), 1u);
        EXPECT_NE(user.failures()[0].find("control 1001"), std::string::npos) << user.failures()[0];
    }

    ScriptedUser waiting;
    waiting.on("Never shown", [](DialogView&) {});
    EXPECT_EQ(DialogBox(903, host_, &handler), IDABORT);
    ASSERT_EQ(waiting.failures().size(), 1u);
    const std::string& report = waiting.failures()[0];
    EXPECT_NE(report.find("Never shown"), std::string::npos) << report;
    EXPECT_NE(report.find("\"Selection\""), std::string::npos)
        << "the screen lists the dialog: " << report;
    EXPECT_NE(report.find("\"Zeta\""), std::string::npos) << "and its combo box rows: " << report;
    // Ten minutes of virtual time, 600000 ms, go by before the wait is given up, while the check
    // below allows only 20 real seconds.
    EXPECT_GE(clock_.monotonicMs(), 10u * 60 * 1000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(modalDepth(), 0);
}

TEST_F(ScriptedUserTest, LoopWithoutTimersFailsAfterStuckPassesNotByTime) {
    ScriptedUser user;
    // Waits for a message box while a dialog is open. No timer is set, so the clock has nothing to
    // move to, and it must still read 0 at the end.
    user.onMessageBox([](DialogView&) {});
    EXPECT_EQ(DialogBox(903, host_, nullptr), IDABORT);
    ASSERT_EQ(user.failures().size(), 1u);
    EXPECT_NE(user.failures()[0].find("nothing can change"), std::string::npos)
        << user.failures()[0];
    EXPECT_EQ(clock_.monotonicMs(), 0u);
}

void quitsAtOnce(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    // Killed before the quit is posted, so the timer cannot tick again in a later loop.
    KillTimer(hwnd, id);
    PostQuitMessage(0);
}

TEST_F(ScriptedUserTest, PlainMessageLoopThatNothingCanEndFailsAndGetsItsQuit) {
    struct Case {
        const char* what;
        TIMERPROC timer;
        std::size_t failures;
        // Tells who ended the loop: 1 for the stuck user, 0 for the timer and 99 for the guard in
        // the idle handler.
        WPARAM quitCode;
    };
    const Case cases[] = {
        {"no input, no timer: stuck", nullptr, 1, 1},
        {"a timer ends the loop: not stuck", quitsAtOnce, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long idlePasses = 0;
        setIdleHandler([&](long) {
            // The equality makes the guard post its quit once, not on every later pass.
            if (++idlePasses == 100000) PostQuitMessage(99);  // the loop would hang
            return false;
        });
        if (c.timer) SetTimer(host_, 3, 1000, c.timer);
        ScriptedUser user;
        MSG msg;
        while (GetMessage(&msg)) DispatchMessage(&msg);
        EXPECT_EQ(msg.wParam, c.quitCode);
        ASSERT_EQ(user.failures().size(), c.failures);
        if (c.failures) {
            EXPECT_NE(user.failures()[0].find("nothing can change"), std::string::npos)
                << user.failures()[0];
        }
        // The handler refers to idlePasses, which ends with this pass of the loop, so it must be
        // taken out first.
        setIdleHandler(nullptr);
    }
    // The clock runs on over both cases: the stuck one adds nothing and the other adds the 1000 ms
    // of its timer.
    EXPECT_EQ(clock_.monotonicMs(), 1000u) << "time moved only for the timer";
}

TEST_F(ScriptedUserTest, ScriptThatEndsWithADialogOpenIsAFailure) {
    ScriptedUser user;
    // The step runs but leaves the dialog open. That is why done() is true below although there is
    // a failure.
    user.on("Selection", [](DialogView&) {});
    EXPECT_EQ(DialogBox(903, host_, nullptr), IDABORT);
    ASSERT_EQ(user.failures().size(), 1u);
    EXPECT_NE(user.failures()[0].find("script ended while \"Selection\""), std::string::npos)
        << user.failures()[0];
    EXPECT_TRUE(user.done());
}

TEST_F(ScriptedUserTest, LoopsStartedAfterAFailureEndAtOnce) {
    ScriptedUser user;
    user.on("Absent", [](DialogView&) {});
    EXPECT_EQ(DialogBox(903, host_, nullptr), IDABORT);
    const std::uint64_t failedMs = clock_.monotonicMs();
    // The same user has already failed, so this box is closed without a step for it and without a
    // second entry in failures().
    EXPECT_EQ(MessageBox(host_, "later", "x", MB_OK), IDABORT);
    EXPECT_EQ(clock_.monotonicMs(), failedMs) << "no time passes in the later loop";
    EXPECT_EQ(user.failures().size(), 1u);
}

TEST_F(ScriptedUserTest, ClickingADisabledButtonIsAFailure) {
    LambdaHandler handler([](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT&) {
        // Disabled while the dialog is being set up, so the button is already dead when the step
        // clicks it.
        if (m == WM_INITDIALOG) EnableWindow(GetDlgItem(hwnd, IDOK), FALSE);
        return false;
    });
    ScriptedUser user;
    user.on("Selection", [](DialogView& d) { d.click(IDOK); });
    EXPECT_EQ(DialogBox(903, host_, &handler), IDABORT);
    ASSERT_EQ(user.failures().size(), 1u);
    EXPECT_NE(user.failures()[0].find("disabled"), std::string::npos) << user.failures()[0];
}

}  // namespace
}  // namespace ui::test
