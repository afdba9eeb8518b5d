// Modal loops, message boxes and timers in them, driven by the scripted user in virtual time.
#include "platform/ui/modal_loop.h"

#include "platform/ui/message_box.h"
#include "platform/ui/message_queue.h"
#include "tests/platform/ui/scripted_user_check.h"
#include "tests/platform/ui/ui_fixture.h"

namespace ui::test {
namespace {

// Opens dialogs and message boxes, nested or alone, and checks what their modal loops return and
// leave behind: the focus, the owner's enabled state, the modal depth. Where a script is used it
// is queued first, because the call that opens the window blocks; the steps run inside that call
// and store what they see in locals, which are compared once it returns. Handlers open the next
// window from a WM_COMMAND, so the loops sit on one call stack and return from the innermost
// outwards. Timer callbacks and handlers that throw or end the dialog cover the other ways out.
int hostTicks = 0;
void countTick(HWND, UINT, UINT_PTR, DWORD) { ++hostTicks; }

struct TickFailed {};
// The timer is killed before the throw: once the exception has left, nothing else would stop it,
// and it would tick again in the next dialog.
void failingTick(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    throw TickFailed{};
}

constexpr int kOuter = 901;
constexpr int kInner = 902;
constexpr int kOpen = 1100;  // opens the inner dialog (outer) or a message box (inner)

// Both dialogs have the same three buttons and differ in id and title; the scripts tell them apart
// by title.
class ModalLoopTest : public UiTest {
protected:
    ModalLoopTest() {
        // The counter is a global because the timer callback is a plain function and cannot
        // capture, so it is set back for each test.
        hostTicks = 0;
        for (int id : {kOuter, kInner}) {
            registerDialog(dialogTemplate(
                id, id == kOuter ? "Outer" : "Inner",
                {control(IDOK, WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON),
                 control(IDCANCEL, WC_BUTTON, "Cancel", WS_VISIBLE | WS_TABSTOP),
                 control(kOpen, WC_BUTTON, "Open", WS_VISIBLE | WS_TABSTOP)}));
        }
    }
};

TEST_F(ModalLoopTest, TimerTicksInNestedDialogAndInMessageBoxAndLoopsReturnInOrder) {
    SetTimer(host_, 2, 500, countTick);
    std::vector<std::string> events;
    int ticksWhenBoxOpened = 0, ticksWhenBoxClosed = 0;
    bool hostEnabledInBox = true, outerEnabledInInner = true, outerEnabledAfterInner = false;
    HWND outer = nullptr, inner = nullptr;
    bool focusBackAfterBox = false, focusBackAfterInner = false;
    // The handler keeps its own window in inner, since DialogBox gives no handle to the code that
    // called it. MessageBox blocks in the middle of the handler, so the "box" event is recorded
    // only after the box has closed.
    LambdaHandler innerHandler([&](HWND hwnd, UINT m, WPARAM wp, LPARAM, LRESULT&) {
        if (m == WM_COMMAND && LOWORD(wp) == kOpen) {
            inner = hwnd;
            const int r =
                MessageBox(hwnd, "Text of the box", "tavorin.dll", MB_OK | MB_ICONEXCLAMATION);
            events.push_back("box " + std::to_string(r));
            return true;
        }
        return false;
    });
    LambdaHandler outerHandler([&](HWND hwnd, UINT m, WPARAM wp, LPARAM, LRESULT&) {
        if (m == WM_COMMAND && LOWORD(wp) == kOpen) {
            // This call returns only when the inner dialog has ended, by which time the owner must
            // be enabled again; the next lines record both.
            const INT_PTR r = DialogBox(kInner, hwnd, &innerHandler);
            events.push_back("inner " + std::to_string(r));
            outerEnabledAfterInner = IsWindowEnabled(hwnd);
            return true;
        }
        return false;
    });

    ScriptedUser user(reportingOptions());
    user.on("Outer", [&](DialogView& d) { d.click(kOpen); })
        .on("Inner",
            [&](DialogView& d) {
                // outer is captured by reference and is still null while the script is written; it
                // is set before RunModalLoop starts to play the steps.
                outerEnabledInInner = IsWindowEnabled(outer);
                d.click(kOpen);
            })
        .onMessageBox([&](DialogView& box) {
            EXPECT_EQ(box.messageText(), "Text of the box");
            EXPECT_EQ(box.caption(), "tavorin.dll");
            EXPECT_EQ(box.messageIcon(), IDI_EXCLAMATION);
            // This step does not answer the box, so the pause that follows passes with the box
            // open, and the next step reads the counter again before it clicks OK.
            ticksWhenBoxOpened = hostTicks;
            hostEnabledInBox = IsWindowEnabled(host_);
        })
        .pause(5000)
        .onMessageBox([&](DialogView& box) {
            ticksWhenBoxClosed = hostTicks;
            box.click(IDOK);
        })
        .on("Inner",
            [&](DialogView& d) {
                focusBackAfterBox = GetFocus() == GetDlgItem(inner, kOpen);
                d.escape();
            })
        .on("Outer", [&](DialogView& d) {
            focusBackAfterInner = GetFocus() == GetDlgItem(outer, kOpen);
            d.click(IDOK);
        });

    // Made with CreateDialog and run separately, so that the script has the handle of the outer
    // dialog while its loop runs. The test then has to destroy the window itself.
    outer = CreateDialog(kOuter, host_, &outerHandler);
    const INT_PTR result = RunModalLoop(outer);
    events.push_back("outer " + std::to_string(result));
    DestroyWindow(outer);

    // The innermost loop returns first: OK in the box is 1, Esc in the inner dialog is IDCANCEL,
    // 2, and OK in the outer one is 1.
    EXPECT_EQ(events, (std::vector<std::string>{"box 1", "inner 2", "outer 1"}));
    // Each window that is active again has its focus back on the button that opened the next.
    EXPECT_TRUE(focusBackAfterBox);
    EXPECT_TRUE(focusBackAfterInner);
    // A 500 ms timer over a pause of 5000 ms gives 5000 / 500 = 10 ticks.
    EXPECT_GE(ticksWhenBoxClosed - ticksWhenBoxOpened, 10)
        << "the timer stopped while the box was open";
    EXPECT_FALSE(outerEnabledInInner);
    EXPECT_TRUE(outerEnabledAfterInner) << "the owner is enabled again";
    EXPECT_FALSE(hostEnabledInBox);
    EXPECT_TRUE(IsWindowEnabled(host_));
    EXPECT_EQ(modalDepth(), 0);
    EXPECT_SCRIPT_DONE(user);
}

TEST_F(ModalLoopTest, AnExceptionPassesOutOfTheLoopsAndLeavesNothingOfThem) {
    // When the tick throws, MessageBox does not return: the exception passes through this handler
    // and the dialog's loop below it as well.
    LambdaHandler opensABox([&](HWND hwnd, UINT m, WPARAM wp, LPARAM, LRESULT&) {
        if (m == WM_COMMAND && LOWORD(wp) == kOpen) MessageBox(hwnd, "Inner box", "x", MB_OK);
        return m == WM_COMMAND && LOWORD(wp) == kOpen;
    });
    struct Case {
        const char* what;
        std::function<void()> run;
        bool clickOpen;
    };
    const Case cases[] = {
        {"a dialog", [&] { DialogBox(kOuter, host_, nullptr); }, false},
        {"a message box", [&] { MessageBox(host_, "Box", "x", MB_OK); }, false},
        {"a message box over a dialog", [&] { DialogBox(kOuter, host_, &opensABox); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Taken before anything opens, to show that the focus comes back to the same place
            // after the exception.
            const HWND focused = GetFocus();
            // This script is cut off by the exception during its pause, so it cannot be checked as
            // done; only its failures are looked at. The inner block ends this user before the
            // next one is made.
            ScriptedUser user;
            if (c.clickOpen) user.on("Outer", [](DialogView& d) { d.click(kOpen); });
            user.pause(10000);  // the tick throws meanwhile
            SetTimer(host_, 7, 500, failingTick);
            EXPECT_THROW(c.run(), TickFailed);
            // The streamed part is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(user.failures().empty()) << user.failures().front();
            EXPECT_EQ(modalDepth(), 0);
            EXPECT_TRUE(IsWindowEnabled(host_)) << "the owner is enabled again";
            EXPECT_TRUE(topLevelWindows() == std::vector<HWND>{host_}) << ScriptedUser::screen();
            EXPECT_EQ(GetFocus(), focused);
        }
        // The next dialog runs as usual: no loop of the last one is left to end it.
        ScriptedUser next(reportingOptions());
        next.on("Outer", [](DialogView& d) { d.click(IDCANCEL); });
        EXPECT_EQ(DialogBox(kOuter, host_, nullptr), IDCANCEL);
        EXPECT_SCRIPT_DONE(next);
    }
}

TEST_F(ModalLoopTest, AnExceptionWhileTheDialogIsMadeLeavesNoWindow) {
    // Throws out of WM_INITDIALOG, while DialogBox is still setting the dialog up, so neither a
    // script nor a timer is needed.
    LambdaHandler handler([](HWND, UINT m, WPARAM, LPARAM, LRESULT&) -> bool {
        if (m == WM_INITDIALOG) throw TickFailed{};
        return false;
    });
    EXPECT_THROW(DialogBox(kOuter, host_, &handler), TickFailed);
    EXPECT_TRUE(topLevelWindows() == std::vector<HWND>{host_}) << ScriptedUser::screen();
    EXPECT_TRUE(IsWindowEnabled(host_));
}

// Ends the dialog with 42, a result that neither its buttons nor the safety net give, so the test
// can tell who ended it.
void endsTheDialog(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    EndDialog(hwnd, 42);
}

// No scripted user exists here, so no input can end the dialogs; IDABORT is the mark of a loop
// that the net ended.
TEST_F(ModalLoopTest, TheHeadlessSafetyNetEndsTheStuckLoopsAndThenLetsDialogsRun) {
    std::vector<INT_PTR> results;  // of the loops opened inside the outer one, in order
    LambdaHandler nests([&](HWND hwnd, UINT m, WPARAM wp, LPARAM, LRESULT&) {
        // Posted rather than opened directly, so the inner dialog starts from the running loop of
        // the outer one and not during its initialisation.
        if (m == WM_INITDIALOG) PostMessage(hwnd, WM_COMMAND, kOpen);
        if (m != WM_COMMAND || LOWORD(wp) != kOpen) return false;
        results.push_back(DialogBox(kInner, hwnd, nullptr));
        // The outer loop was aborted too and has not returned yet: this box ends at once.
        results.push_back(MessageBox(hwnd, "After the inner one", "x", MB_OK));
        return true;
    });
    // Needs a loop that really runs for 100 ms. If the abort of the case before were still in
    // force, the result would be IDABORT and not 42.
    LambdaHandler timed([](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_INITDIALOG) SetTimer(hwnd, 1, 100, endsTheDialog);
        return false;
    });
    struct Case {
        const char* what;
        WindowHandler* stuck;
        std::vector<INT_PTR> nested;
    };
    const Case cases[] = {
        {"one dialog", nullptr, {}},
        {"nested loops", &nests, {IDABORT, IDABORT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The nests handler appends to this one list, so results of an earlier case must not stay
        // in it.
        results.clear();
        EXPECT_EQ(DialogBox(kOuter, host_, c.stuck), IDABORT) << "nothing could end it but the net";
        EXPECT_EQ(results, c.nested);
        EXPECT_EQ(DialogBox(kOuter, host_, &timed), 42) << "a later dialog runs until it ends";
        EXPECT_EQ(modalDepth(), 0);
    }
}

TEST_F(ModalLoopTest, EndDialogDuringInitialisationReturnsAtOnce) {
    // EndDialog is called before the loop has handled any input; its result must be kept until
    // DialogBox returns it.
    LambdaHandler handler([](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_INITDIALOG) return false;
        EndDialog(hwnd, 42);
        r = TRUE;
        return true;
    });
    EXPECT_EQ(DialogBox(kOuter, host_, &handler), 42);
    EXPECT_TRUE(IsWindowEnabled(host_));
}

TEST_F(ModalLoopTest, UnknownTemplateFailsWithoutTouchingTheOwner) {
    // The fixture registers no template with this id. The result is -1, which no button gives.
    EXPECT_EQ(DialogBox(4711, host_, nullptr), -1);
    EXPECT_TRUE(IsWindowEnabled(host_));
}

TEST_F(ModalLoopTest, AnOwnerThatWasDisabledStaysDisabled) {
    // The loop has to put back the state it found; enabling the owner regardless on the way out
    // would fail the last check.
    EnableWindow(host_, FALSE);
    ScriptedUser user(reportingOptions());
    user.on("Outer", [](DialogView& d) { d.click(IDCANCEL); });
    EXPECT_EQ(DialogBox(kOuter, host_, nullptr), IDCANCEL);
    EXPECT_FALSE(IsWindowEnabled(host_));
    EXPECT_SCRIPT_DONE(user);
}

TEST_F(ModalLoopTest, IdleHandlerRunsWithRisingCountsUntilItIsDone) {
    std::vector<long> counts;
    // Returning true asks for another call: 0 < 1 gives true, 1 < 1 gives false, so the run of
    // calls stops after count 1.
    setIdleHandler([&](long count) {
        counts.push_back(count);
        return count < 1;
    });
    ScriptedUser user(reportingOptions());
    user.on("Outer", [](DialogView& d) { d.click(IDOK); });
    EXPECT_EQ(DialogBox(kOuter, host_, nullptr), IDOK);
    // An ASSERT, since the two lines below index the list and must not run on a shorter one.
    ASSERT_GE(counts.size(), 2u);
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[1], 1);
    EXPECT_SCRIPT_DONE(user);
}

TEST_F(ModalLoopTest, MessageFilterSeesMessagesFirstAndCanConsumeThem) {
    int filtered = 0;
    setMessageFilter([&](MSG& msg) {
        if (msg.message != WM_KEYDOWN || msg.wParam != VK_ESCAPE) return false;
        ++filtered;
        return true;  // Esc is swallowed: the dialog must stay open
    });
    ScriptedUser user(reportingOptions());
    // The second step can only click OK if the Esc of the first did not close the dialog;
    // otherwise the result would be IDCANCEL.
    user.on("Outer", [](DialogView& d) { d.escape(); }).on("Outer", [](DialogView& d) {
        d.click(IDOK);
    });
    EXPECT_EQ(DialogBox(kOuter, host_, nullptr), IDOK);
    EXPECT_EQ(filtered, 1);
    EXPECT_SCRIPT_DONE(user);
}

TEST_F(ModalLoopTest, MessageBoxButtonsAndEscape) {
    // answer is the button to click and is not read when escape is set. Esc gives IDCANCEL where
    // the box has a Cancel button and IDOK where OK is the only one.
    struct Case {
        UINT type;
        bool escape;
        int answer;
        int expected;
    };
    const Case cases[] = {
        {MB_OK, false, IDOK, IDOK},
        {MB_OK, true, 0, IDOK},
        {MB_OKCANCEL, true, 0, IDCANCEL},
        {MB_YESNO, false, IDNO, IDNO},
    };
    for (const Case& c : cases) {
        // Puts both fields into one number: MB_OKCANCEL is 1, so with Esc the trace shows 1 * 10 +
        // 1 = 11.
        SCOPED_TRACE(c.type * 10 + c.escape);
        ScriptedUser user(reportingOptions());
        user.onMessageBox([&](DialogView& box) { c.escape ? box.escape() : box.click(c.answer); });
        EXPECT_EQ(MessageBox(host_, "Question", "Caption", c.type), c.expected);
        EXPECT_SCRIPT_DONE(user);
    }
}

}  // namespace
}  // namespace ui::test
