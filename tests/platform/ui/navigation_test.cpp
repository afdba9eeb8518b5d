// Keyboard navigation of dialogs (IsDialogMessage), through a modal loop and the scripted user.
#include <algorithm>
#include <functional>
#include <string>

#include "platform/ui/modal_loop.h"
#include "tests/platform/ui/scripted_user_check.h"
#include "tests/platform/ui/ui_fixture.h"

namespace ui::test {
namespace {

// Sends keys to a dialog and checks where the focus goes, which button is pressed and what text an
// edit ends up with. A test queues steps for the scripted user, then blocks in DialogBox or
// RunModalLoop while they are played; one step sends a key and a later one reads its effect. The
// expected values rest on the order of the controls in the fixture's template, so a control added
// or moved there changes them. The test for hidden and disabled controls runs no loop and acts on
// the windows directly.
constexpr int kNav = 904;

// The template mixes controls that Tab must stop at with ones it must pass over. The stops are
// 1007, 1033, IDOK and IDCANCEL, in that order; 1009 is hidden, 1014 is disabled and the two
// static texts have no WS_TABSTOP.
class NavigationTest : public UiTest {
protected:
    NavigationTest() {
        registerDialog(dialogTemplate(
            kNav, "Navigation",
            {control(IDC_STATIC, WC_STATIC, "&Number:", WS_VISIBLE),
             control(1007, WC_EDIT, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL),
             control(1009, WC_EDIT, "", WS_TABSTOP | ES_AUTOHSCROLL),  // hidden
             control(1014, WC_EDIT, "", WS_VISIBLE | WS_TABSTOP | WS_DISABLED),
             control(1033, WC_BUTTON, "Enable &Link Diagnostics",
                     WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX),
             control(IDC_STATIC, WC_STATIC, "no stop", WS_VISIBLE),
             control(IDOK, WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON),
             control(IDCANCEL, WC_BUTTON, "Cancel", WS_VISIBLE | WS_TABSTOP)}));
    }
    // Gives the id and not the window, which is enough while one dialog is open; ids repeat
    // between pages made from the same template.
    static int focusId() { return GetDlgCtrlID(GetFocus()); }
};

TEST_F(NavigationTest, TabAndShiftTabSkipHiddenDisabledAndNonStopControls) {
    std::vector<int> beforeTab, beforeShiftTab;
    ScriptedUser user(reportingOptions());
    for (int i = 0; i < 5; ++i)
        user.on("Navigation", [&](DialogView& d) {
            // The focus is noted before the key is sent, so the first entry is the initial focus
            // and the effect of the fifth Tab shows only in the next list.
            beforeTab.push_back(focusId());
            d.tab();
        });
    for (int i = 0; i < 4; ++i)
        user.on("Navigation", [&](DialogView& d) {
            beforeShiftTab.push_back(focusId());
            d.tab(true);
        });
    user.on("Navigation", [](DialogView& d) { d.escape(); });
    EXPECT_EQ(DialogBox(kNav, host_, nullptr), IDCANCEL);
    EXPECT_EQ(beforeTab, (std::vector<int>{1007, 1033, IDOK, IDCANCEL, 1007}));
    // The fifth Tab went from 1007 to 1033, so the way back starts there: 1033, 1007, then round
    // the start to IDCANCEL and IDOK.
    EXPECT_EQ(beforeShiftTab, (std::vector<int>{1033, 1007, IDCANCEL, IDOK}));
    EXPECT_SCRIPT_DONE(user);
}

// The keyboard bringing the focus into an edit (Tab, Shift+Tab, its label's mnemonic) selects its
// text, so that what is typed replaces it; a click puts the caret at the end.
TEST_F(NavigationTest, KeyboardFocusSelectsAnEditsTextAndTypingReplacesIt) {
    // focus brings the focus into edit 1007 in one particular way, and after is the text expected
    // once "4441000" has been typed over or behind "5551234".
    struct Case {
        const char* what;
        std::function<void(DialogView&)> focus;
        std::string after;
    };
    const Case cases[] = {
        {"Tab",
         [](DialogView& d) {
             // Cancel is the last stop, so Tab wraps round to the edit.
             SetFocus(d.control(IDCANCEL));
             d.tab();
         },
         "4441000"},
        {"Shift+Tab",
         [](DialogView& d) {
             // Going back from the check box passes the disabled 1014 and the hidden 1009 and
             // lands on 1007.
             SetFocus(d.control(1033));
             d.tab(true);
         },
         "4441000"},
        {"Alt+N",
         [](DialogView& d) {
             // The mnemonic belongs to the static label, which cannot take the focus; the edit
             // after it gets it.
             SetFocus(d.control(IDOK));
             d.alt('n');
         },
         "4441000"},
        {"a click", [](DialogView& d) { d.click(1007); }, "55512344441000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedUser user(reportingOptions());
        std::string after;
        user.on("Navigation", [](DialogView& d) { d.type(1007, "5551234"); });
        user.on("Navigation", [&](DialogView& d) { c.focus(d); });
        // typeHere names no control: the text goes where the case has put the focus, with whatever
        // selection that left.
        user.on("Navigation", [](DialogView& d) { d.typeHere("4441000"); });
        user.on("Navigation", [&](DialogView& d) {
            after = d.text(1007);
            d.escape();
        });
        EXPECT_EQ(DialogBox(kNav, host_, nullptr), IDCANCEL);
        EXPECT_EQ(after, c.after);
        EXPECT_SCRIPT_DONE(user);
    }
}

// F1 shows the keys in a box over the dialog, which stays as it was; in a message box F1 opens
// nothing more.
TEST_F(NavigationTest, F1ShowsTheKeysInABoxExceptInAMessageBox) {
    ScriptedUser user(reportingOptions());
    std::string caption, text;
    int focusAfter = 0;
    long keysBoxes = 0;
    user.on("Navigation", [](DialogView& d) { d.press(VK_F1); });
    user.onMessageBox([&](DialogView& box) {
        caption = box.caption();
        text = box.messageText();
        // F1 is pressed with the box still open and unanswered, so the next step can see whether a
        // second one has appeared.
        box.press(VK_F1);
    });
    user.onMessageBox([&](DialogView& box) {
        const std::vector<HWND> windows = topLevelWindows();
        // Counts windows by title, since a second box would otherwise look just like the first to
        // the script. Enter then closes the box and the dialog's own step can run.
        keysBoxes = std::count_if(windows.begin(), windows.end(),
                                  [](HWND w) { return GetWindowText(w) == "Keys"; });
        box.enter();
    });
    user.on("Navigation", [&](DialogView& d) {
        focusAfter = focusId();
        d.escape();
    });
    EXPECT_EQ(DialogBox(kNav, host_, nullptr), IDCANCEL);
    EXPECT_EQ(caption, "Keys");
    // The keys of the terminal, and what the busy mark does to them, are said too.
    for (const char* line : {"Esc: Cancel", "Ctrl+L: draw the screen again", "Ctrl+Z: suspend",
                             "While \"Working\" shows: no key or click acts; Ctrl+C ends"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " is not in\n" << text;
    EXPECT_EQ(keysBoxes, 1) << "F1 in the box opened another";
    // The edit had the initial focus, so it must have it again when the box is gone.
    EXPECT_EQ(focusAfter, 1007);
    EXPECT_SCRIPT_DONE(user);
}

TEST_F(NavigationTest, EnterEscapeAndTheFocusedButton) {
    // expected is the result of DialogBox, which shows which button the key pressed. Enter on
    // Cancel gives IDCANCEL although OK is the default button: a focused push button comes first.
    struct Case {
        const char* name;
        int focus;  // 0: leave the initial focus (the edit)
        UINT key;
        INT_PTR expected;
    };
    const Case cases[] = {
        {"Enter in an edit presses the default button", 0, VK_RETURN, IDOK},
        {"Enter on a focused push button presses it", IDCANCEL, VK_RETURN, IDCANCEL},
        {"Esc is Cancel", 0, VK_ESCAPE, IDCANCEL},
        {"Esc is Cancel from a check box", 1033, VK_ESCAPE, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUser user(reportingOptions());
        user.on("Navigation", [&](DialogView& d) {
            if (c.focus) SetFocus(d.control(c.focus));
            d.press(c.key);
        });
        EXPECT_EQ(DialogBox(kNav, host_, nullptr), c.expected);
        EXPECT_SCRIPT_DONE(user);
    }
}

TEST_F(NavigationTest, SpaceAndMnemonicsActAsAPersonExpects) {
    std::vector<int> clicks;
    LambdaHandler handler([&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT&) {
        // The high word of wParam holds the notification and the low word the control's id.
        // Returning false leaves the command to the dialog's usual handling, so OK still ends it.
        if (m == WM_COMMAND && HIWORD(wp) == BN_CLICKED) clicks.push_back(LOWORD(wp));
        return false;
    });
    // tickedByAlt starts as true and tickedBySpace as false, the opposite of what is expected, so
    // a step that never ran would fail the checks.
    bool tickedBySpace = false, tickedByAlt = true;
    int focusAfterLabel = 0;
    ScriptedUser user(reportingOptions());
    user.on("Navigation",
            [](DialogView& d) {
                d.tab();  // to the check box
                d.press(VK_SPACE);
            })
        .on("Navigation",
            [&](DialogView& d) {
                tickedBySpace = d.checked(1033);
                // The label is "Enable &Link Diagnostics": a lower-case letter finds the
                // upper-case mnemonic, and the box is toggled back to unticked.
                d.alt('l');
            })
        .on("Navigation",
            [&](DialogView& d) {
                tickedByAlt = d.checked(1033);
                d.alt('N');  // the label's mnemonic reaches the edit after it
            })
        .on("Navigation",
            [&](DialogView& d) {
                focusAfterLabel = focusId();
                d.type(1007, "12 34");
            })
        .on("Navigation", [](DialogView& d) {
            EXPECT_EQ(d.text(1007), "12 34") << "Space in an edit is a character";
            d.click(IDOK);
        });
    EXPECT_EQ(DialogBox(kNav, host_, &handler), IDOK);
    EXPECT_TRUE(tickedBySpace);
    EXPECT_FALSE(tickedByAlt);
    EXPECT_EQ(focusAfterLabel, 1007);
    // Space and Alt+L each report a click of the check box, and OK the third; the space typed into
    // the edit adds none.
    EXPECT_EQ(clicks, (std::vector<int>{1033, 1033, IDOK}));
    EXPECT_SCRIPT_DONE(user);
}

// A focused control that is hidden or disabled hands the focus to the next tab stop, round to
// the start; with none left the focus is nowhere rather than on a control that cannot take keys.
TEST_F(NavigationTest, HidingOrDisablingTheFocusedControlMovesTheFocusOn) {
    // No loop runs in this test: the focus is expected to move within the ShowWindow or
    // EnableWindow call itself.
    const HWND dialog = CreateDialog(kNav, host_, nullptr);
    ShowWindow(dialog, SW_SHOW);
    struct Step {
        int focus;
        bool hide;  // or disable
        int next;   // 0: nowhere
    };
    // The steps build on each other and their order matters. After the first two, only OK and
    // Cancel can take the focus; disabling Cancel therefore wraps past 1007 and 1033 to OK, and
    // hiding OK leaves no stop at all.
    const Step steps[] = {
        {1007, false, 1033},
        {1033, true, IDOK},
        {IDCANCEL, false, IDOK},
        {IDOK, true, 0},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(std::to_string(st.focus) + (st.hide ? " hidden" : " disabled"));
        SetFocus(GetDlgItem(dialog, st.focus));
        // Without this the step would prove nothing, since the control must hold the focus at the
        // moment it is hidden or disabled.
        ASSERT_EQ(focusId(), st.focus);
        if (st.hide)
            ShowWindow(GetDlgItem(dialog, st.focus), SW_HIDE);
        else
            EnableWindow(GetDlgItem(dialog, st.focus), FALSE);
        EXPECT_EQ(GetFocus(), st.next ? GetDlgItem(dialog, st.next) : nullptr);
    }
    DestroyWindow(dialog);
}

TEST_F(NavigationTest, KeysOfAPageAreTheSheetsAndHiddenPagesAreSkipped) {
    DialogTemplate sheet =
        dialogTemplate(905, "Sheet",
                       {control(IDOK, WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON),
                        control(IDCANCEL, WC_BUTTON, "Cancel", WS_VISIBLE | WS_TABSTOP)});
    registerDialog(sheet);
    const HWND sheetWindow = CreateDialog(905, host_, nullptr);
    // Both pages come from one template, so their controls share ids; the test compares window
    // handles to tell them apart. Only the first page is shown.
    const HWND shown = CreateDialog(kNav, sheetWindow, nullptr, 0, DialogKind::ChildPage);
    const HWND hidden = CreateDialog(kNav, sheetWindow, nullptr, 0, DialogKind::ChildPage);
    ShowWindow(shown, SW_SHOW);
    EXPECT_EQ(GetParent(shown), sheetWindow);
    EXPECT_TRUE(IsChild(sheetWindow, GetDlgItem(shown, 1007)));
    // Fixes the starting point: six steps then note the sheet's two buttons followed by the four
    // stops of the shown page.
    SetFocus(GetDlgItem(sheetWindow, IDOK));
    ScriptedUser user(reportingOptions());
    std::vector<HWND> order;
    for (int i = 0; i < 6; ++i)
        user.on("Sheet", [&](DialogView& d) {
            order.push_back(GetFocus());
            d.tab();
        });
    user.on("Sheet", [&](DialogView& d) {
        // The page has a default OK button of its own, but the loop runs for the sheet, so Enter
        // must end that one with IDOK.
        SetFocus(GetDlgItem(shown, 1007));
        d.enter();
    });
    EXPECT_EQ(RunModalLoop(sheetWindow), IDOK)
        << "Enter in a page presses the sheet's default button";
    const std::vector<HWND> expected = {
        GetDlgItem(sheetWindow, IDOK), GetDlgItem(sheetWindow, IDCANCEL),
        GetDlgItem(shown, 1007),       GetDlgItem(shown, 1033),
        GetDlgItem(shown, IDOK),       GetDlgItem(shown, IDCANCEL)};
    EXPECT_EQ(order, expected) << "the hidden page's controls are skipped";
    EXPECT_FALSE(IsChild(hidden, order.back()));
    EXPECT_SCRIPT_DONE(user);
}

}  // namespace
}  // namespace ui::test
