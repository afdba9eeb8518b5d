// Controls and their messages, reached as the system's code and a person reach them.
#include <algorithm>
#include <cstdio>
#include <random>

#include "platform/sys/text.h"
#include "platform/ui/backend.h"
#include "platform/ui/control_text.h"
#include "platform/ui/label.h"
#include "platform/ui/message_queue.h"
#include "tests/platform/ui/ui_fixture.h"

namespace ui::test {
namespace {

// Creates controls as children of one dialog, drives them, and compares their state and the
// notifications they send to the dialog. Input takes two routes: SendMessage and the window
// functions act at once, as program code does, while the post helpers queue a person's clicks and
// keys, which take effect at flush. The dialog's handler collects WM_COMMAND codes in a list that
// is not cleared within a test, so expected counts add up from step to step. Many tests rest on
// that difference between the routes, since a change by the program and the same change by the
// user often notify differently.
class ControlsTest : public UiTest {
protected:
    ControlsTest() {
        dialog_ = CreateWindow(WC_DIALOG, "D", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, host_, 0);
        setWindowHandler(dialog_, &recorder_);
    }
    // Controls share the position 0,0 and, unless told otherwise, the id 100. A test that looks a
    // control up by id, or keeps several alive, must mind that.
    HWND make(const char* cls, DWORD style, int id = 100, int cx = 60) {
        return CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, cx, 14, dialog_, id);
    }
    // Only the code is kept, not the sender, so with two controls of a kind the total covers both.
    int count(WORD code) const {
        return static_cast<int>(std::count(notifications_.begin(), notifications_.end(), code));
    }

    std::vector<WORD> notifications_;
    LambdaHandler recorder_{[this](HWND, UINT m, WPARAM wp, LPARAM, LRESULT&) {
        // The high word of wParam is the notification code. Returning false even for recorded
        // messages means the handler only listens.
        if (m == WM_COMMAND) notifications_.push_back(HIWORD(wp));
        return false;
    }};
    HWND dialog_ = nullptr;
};

TEST_F(ControlsTest, SortedComboInsertsInOrderKeepsSelectionAndReportsCbErr) {
    const HWND combo = make(WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_SORT);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL), CB_ERR);
    struct Add {
        const char* text;
        LRESULT index;
    };
    // Order ignores case, or "alpha" would land after "Zeta". The second "Zeta" goes to 3, behind
    // its equal at 2, so equal rows keep the order in which they were added.
    for (const Add& a : {Add{"Zeta", 0}, Add{"alpha", 0}, Add{"Beta", 1}, Add{"Zeta", 3}}) {
        SCOPED_TRACE(a.text);
        EXPECT_EQ(SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(a.text)), a.index);
    }
    EXPECT_EQ(comboItems(combo), (std::vector<std::string>{"alpha", "Beta", "Zeta", "Zeta"}));
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 1), 1);
    // "Aardvark" becomes row 0 and pushes the selected "Beta" from 1 to 2.
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Aardvark"));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL), 2) << "the selection follows its row";
    EXPECT_EQ(GetWindowText(combo), "Beta");
    // An index out of range does more than fail: it also clears the selection, which was on row 2.
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 99), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 99), CB_ERR);
    EXPECT_EQ(count(CBN_SELCHANGE), 0) << "CB_SETCURSEL does not notify";
    SendMessage(combo, CB_RESETCONTENT);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT), 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL), CB_ERR);
}

// Sorted rows order as the registry lists its subkeys: by upper-cased bytes, so "_" follows the
// letters (lower-cased it would precede them).
TEST_F(ControlsTest, SortedRowsPutUnderscoreAfterTheLetters) {
    const HWND combo = make(WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_SORT);
    const HWND list = make(WC_LISTBOX, LBS_SORT, 101);
    // Upper-cased, "modem_2" and "modemB" first differ at "_" (0x5F) against "B" (0x42), so
    // "modemB" comes first. Lower-cased, "b" is 0x62 and the two would swap. "Modem" leads as the
    // shorter prefix of both.
    for (const char* text : {"_Spare", "modem_2", "Modem", "modemB"}) {
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    const std::vector<std::string> expected{"Modem", "modemB", "modem_2", "_Spare"};
    EXPECT_EQ(comboItems(combo), expected);
    EXPECT_EQ(listItems(list), expected);
}

// Many rows, with names equal but for case, added in order, reversed and shuffled: each add
// returns where the row went, and the rows end as a stable sort of what was added.
TEST_F(ControlsTest, SortedComboFilledInAnyOrderGivesEveryRowItsPlace) {
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        char name[32];
        // i / 2 gives each number twice, so 300 names form 150 pairs such as "MODEM 000" and
        // "modem 000" that compare equal.
        std::snprintf(name, sizeof name, "%s %03d", i % 2 ? "modem" : "MODEM", i / 2);
        names.push_back(name);
    }
    const auto less = [](const std::string& a, const std::string& b) {
        return plat::lessNoCase(a, b);
    };
    struct Fill {
        const char* order;
        std::vector<std::string> rows;
    };
    std::vector<std::string> reversed(names.rbegin(), names.rend()), shuffled(names);
    // The fixed seed repeats the same shuffle on each run, so a failure can be reproduced.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (const Fill& fill :
         {Fill{"in order", names}, Fill{"reversed", reversed}, Fill{"shuffled", shuffled}}) {
        SCOPED_TRACE(fill.order);
        const HWND combo = make(WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_SORT);
        std::vector<std::string> model;
        for (const std::string& row : fill.rows) {
            // upper_bound gives the place after the rows that compare equal, which is what makes
            // the model a stable sort. With lower_bound, the second of a pair would be expected
            // before the first.
            const auto at = std::upper_bound(model.begin(), model.end(), row, less);
            const LRESULT expected = at - model.begin();
            model.insert(at, row);
            // Stops at the first misplaced row, because once the combo and the model differ the
            // later indexes say nothing.
            ASSERT_EQ(SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str())),
                      expected)
                << row;
        }
        EXPECT_EQ(comboItems(combo), model);
        DestroyWindow(combo);
    }
}

TEST_F(ControlsTest, UnsortedComboKeepsOrderAndUserPickNotifies) {
    const HWND combo = make(WC_COMBOBOX, CBS_DROPDOWNLIST);
    for (const char* t : {"Automatic", "ATT: AT&T ESS 5", "NI1: National ISDN 1"})
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    EXPECT_EQ(comboItems(combo)[0], "Automatic");
    SendMessage(combo, CB_SETCURSEL, 0);
    postClick(combo);     // drops the list
    postClick(combo, 2);  // picks a row
    flush();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL), 2);
    EXPECT_EQ(count(CBN_SELCHANGE), 1);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE));
    // Up moves from 2 to 1 and the first Home from 1 to 0. With the pick by mouse that makes three
    // notifications; the second Home adds none.
    SetFocus(combo);
    postKey(VK_UP);
    postKey(VK_HOME);
    postKey(VK_HOME);  // no change: no notification
    flush();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL), 0);
    EXPECT_EQ(count(CBN_SELCHANGE), 3);
}

// The keys of a drop-down list: F4, Alt+Down and Alt+Up open and close it; closed, the arrows,
// Left and Right among them, change its selection.
TEST_F(ControlsTest, DropDownListKeysOpenItAndMoveItsSelection) {
    struct Case {
        const char* what;
        UINT key;
        LPARAM modifiers;
        bool dropped;
        LRESULT selection;
    };
    const Case cases[] = {
        {"F4", VK_F4, 0, true, 1},
        {"Alt+Down", VK_DOWN, KEYMOD_ALT, true, 1},
        {"Alt+Up", VK_UP, KEYMOD_ALT, true, 1},
        {"Down", VK_DOWN, 0, false, 2},
        {"Right", VK_RIGHT, 0, false, 2},
        {"Up", VK_UP, 0, false, 0},
        {"Left", VK_LEFT, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND combo = make(WC_COMBOBOX, CBS_DROPDOWNLIST | WS_TABSTOP);
        for (const char* t : {"Automatic", "ATT: AT&T ESS 5", "NI1: National ISDN 1"})
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        // Starting on the middle row of three leaves room both ways: Down and Right reach 2, Up
        // and Left reach 0, and a key that only opens the list leaves 1.
        SendMessage(combo, CB_SETCURSEL, 1);
        SetFocus(combo);
        postKey(c.key, c.modifiers);
        flush();
        EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE) != 0, c.dropped);
        EXPECT_EQ(SendMessage(combo, CB_GETCURSEL), c.selection);
        // Alt+Up opens a closed list too, so each of these keys is a toggle and can be posted
        // again unchanged.
        if (c.dropped) {
            postKey(c.key, c.modifiers);  // the same key closes it again
            flush();
            EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE));
        }
        DestroyWindow(combo);
    }
}

// Right at the end of the text stays there: what is typed next is added at the end.
TEST_F(ControlsTest, AnEditsCaretGoesNoFurtherRightThanItsText) {
    const HWND edit = make(WC_EDIT, ES_AUTOHSCROLL | WS_TABSTOP, 1036, 71);
    SetWindowText(edit, "ab");
    SetFocus(edit);
    // Two presses are enough to reach offset 2, the end of "ab", from wherever the caret starts.
    // The caret is read as well as the typed result, so a stored position past the end shows even
    // if the insertion would hide it.
    postKey(VK_RIGHT);
    postKey(VK_RIGHT);
    flush();
    EXPECT_EQ(SendMessage(edit, EM_GETCARET), 2);
    postChar('c');
    flush();
    EXPECT_EQ(GetWindowText(edit), "abc");
}

TEST_F(ControlsTest, EditLimitRefusesThe31stCharacterOfA30Limit) {
    const HWND edit = make(WC_EDIT, ES_AUTOHSCROLL | WS_TABSTOP, 1036, 71);
    SendMessage(edit, EM_LIMITTEXT, 30);
    SetFocus(edit);
    // 34 characters, so the last four are refused.
    const std::string typed = "0123456789012345678901234567890123";
    for (char ch : typed) postChar(ch);
    flush();
    EXPECT_EQ(GetWindowText(edit), typed.substr(0, 30));
    EXPECT_EQ(count(EN_CHANGE), 30) << "a refused key changes nothing and notifies nothing";
    EXPECT_EQ(SendMessage(edit, EM_GETSEL) & 0xFFFF, 30);
    postKey(VK_BACK);
    postChar('x');
    flush();
    EXPECT_EQ(GetWindowText(edit), typed.substr(0, 29) + "x");
    // Brings the notifications to 33: 30 accepted characters, one for Backspace, one for "x" and
    // one for this text, which is longer than the limit.
    SetWindowText(edit, std::string(40, 'y'));  // the program is not limited
    EXPECT_EQ(GetWindowTextLength(edit), 40);
    EXPECT_EQ(count(EN_CHANGE), 33);
}

// Controls (C0, DEL, C1) are never typed into a box; the printable Latin-1 characters are.
TEST_F(ControlsTest, AnEditTakesPrintableCharactersAndRefusesControls) {
    const HWND edit = make(WC_EDIT, ES_AUTOHSCROLL | WS_TABSTOP, 1036, 71);
    SetFocus(edit);
    struct Case {
        unsigned char ch;
        bool taken;
    };
    // The values sit on both sides of each boundary: 0x1F and 0x20, "~" and 0x7F, 0x9F and 0xA0.
    // The bytes are unsigned because those from 0x80 up would not fit a signed char.
    const Case cases[] = {
        {0x01, false}, {0x1F, false}, {0x20, true},  {'~', true},  {0x7F, false}, {0x80, false},
        {0x85, false}, {0x9B, false}, {0x9F, false}, {0xA0, true}, {0xE9, true},  {0xFF, true},
    };
    std::string expected;
    for (const Case& c : cases) {
        postChar(static_cast<char>(c.ch));
        if (c.taken) expected += static_cast<char>(c.ch);
    }
    flush();
    EXPECT_EQ(GetWindowText(edit), expected);
    EXPECT_EQ(count(EN_CHANGE), static_cast<int>(expected.size()));
}

TEST_F(ControlsTest, AnEditGivenItsOwnTextKeepsItsCaretAndStaysQuiet) {
    const HWND edit = make(WC_EDIT, ES_AUTOHSCROLL | WS_TABSTOP, 1007, 40);
    SetFocus(edit);
    for (char ch : std::string("5551000123456")) postChar(ch);
    // Thirteen characters and two steps left put the caret at 11, away from both ends, so a reset
    // to the start or the end would be noticed.
    postKey(VK_LEFT);
    postKey(VK_LEFT);
    flush();
    const int changes = count(EN_CHANGE);

    SetWindowText(edit, "5551000123456");
    EXPECT_EQ(SendMessage(edit, EM_GETSEL) & 0xFFFF, 11)
        << "the caret stays where the user left it";
    EXPECT_EQ(count(EN_CHANGE), changes);
    // The "9" goes in at 11, before "56", which shows that the kept caret is the one typing uses.
    postChar('9');
    flush();
    EXPECT_EQ(GetWindowText(edit), "55510001234956");

    SetWindowText(edit, "42");  // another text: the caret goes to the start, and it notifies
    EXPECT_EQ(SendMessage(edit, EM_GETSEL) & 0xFFFF, 0);
    // One notification for the "9" and one for "42"; setting the same text added none.
    EXPECT_EQ(count(EN_CHANGE), changes + 2);
}

// The selection of an edit, made with Shift and the caret's keys or Ctrl+A: typing replaces it,
// Backspace and Delete remove it, a plain caret key drops it; within the length limit.
TEST_F(ControlsTest, AnEditsSelectionIsReplacedByTypingAndRemovedByBackspaceOrDelete) {
    struct Input {
        UINT key;  // 0: the character
        LPARAM modifiers;
        char ch;
    };
    const Input ctrlA{'A', KEYMOD_CTRL, 0}, shiftLeft{VK_LEFT, KEYMOD_SHIFT, 0},
        shiftRight{VK_RIGHT, KEYMOD_SHIFT, 0}, shiftHome{VK_HOME, KEYMOD_SHIFT, 0},
        left{VK_LEFT, 0, 0}, right{VK_RIGHT, 0, 0}, home{VK_HOME, 0, 0}, back{VK_BACK, 0, 0},
        del{VK_DELETE, 0, 0};
    const auto ch = [](char c) { return Input{0, 0, c}; };
    struct Case {
        const char* what;
        std::size_t limit;
        // Posted in order before a single flush, so each input works on the caret and selection
        // left by the one before.
        std::vector<Input> inputs;
        const char* text;
        LRESULT selection;  // EM_GETSEL after it
    };
    // EM_GETSEL packs the start in the low word and the end in the high word; equal halves mean
    // nothing is selected. Home and two Shift+Right select 0 to 2, so "9" replaces "55" and leaves
    // "951234" with the caret at 1. Left after a selection of 5 to 7 goes to 5 and not 4, so "x"
    // lands there. At a limit of 7 a full field still takes a key over its selection, because the
    // selected text is removed before the length counts.
    const Case cases[] = {
        {"Ctrl+A, then a new number", 0, {ctrlA, ch('4'), ch('4')}, "44", MAKELPARAM(2, 2)},
        {"Ctrl+A at the limit, then a key", 7, {ctrlA, ch('9')}, "9", MAKELPARAM(1, 1)},
        {"Shift+Home, Backspace", 0, {shiftHome, back}, "", 0},
        {"Home, Shift+Right twice, a key",
         0,
         {home, shiftRight, shiftRight, ch('9')},
         "951234",
         MAKELPARAM(1, 1)},
        {"Shift+Left twice, Delete", 0, {shiftLeft, shiftLeft, del}, "55512", MAKELPARAM(5, 5)},
        {"Shift+Left twice stays selected", 0, {shiftLeft, shiftLeft}, "5551234", MAKELPARAM(5, 7)},
        {"Left drops it at its start",
         0,
         {shiftLeft, shiftLeft, left, ch('x')},
         "55512x34",
         MAKELPARAM(6, 6)},
        {"Right drops it at its end", 0, {ctrlA, right, ch('x')}, "5551234x", MAKELPARAM(8, 8)},
        {"the limit with nothing selected", 7, {ch('9')}, "5551234", MAKELPARAM(7, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND edit = make(WC_EDIT, ES_AUTOHSCROLL | WS_TABSTOP, 1007, 80);
        // A limit of 0 does not block typing: one such case grows to the eight characters of
        // "5551234x".
        SendMessage(edit, EM_LIMITTEXT, c.limit);
        SetWindowText(edit, "5551234");
        SetFocus(edit);  // the caret at the end
        for (const Input& in : c.inputs) {
            if (in.key != 0)
                postKey(in.key, in.modifiers);
            else
                postChar(in.ch);
        }
        flush();
        EXPECT_EQ(GetWindowText(edit), c.text);
        EXPECT_EQ(SendMessage(edit, EM_GETSEL), c.selection);
        DestroyWindow(edit);
    }
}

// The program empties a limited field the user had filled (a page read again): the user can type
// into it up to its limit again, whatever the caret and selection were before.
TEST_F(ControlsTest, AnEditEmptiedByTheProgramTakesTypingUpToItsLimit) {
    const HWND edit = make(WC_EDIT, ES_AUTOHSCROLL | WS_TABSTOP, 1007, 80);
    SendMessage(edit, EM_LIMITTEXT, 7);
    SetFocus(edit);
    // Both starting states point past the end once the text is gone: a caret at 7, or a selection
    // from 0 to 7. If either survived the emptying, the typing after it could be refused or
    // misplaced.
    for (const char* selection : {"caret at the end", "all selected"}) {
        SCOPED_TRACE(selection);
        SetWindowText(edit, "5551234");
        if (std::string_view(selection) == "all selected")
            SendMessage(edit, EM_SETSEL, 0, -1);
        else
            SendMessage(edit, EM_SETSEL, 7, 7);
        SetWindowText(edit, "");
        // Eight characters against a limit of 7, so the final "1" must be refused.
        for (char ch : std::string("55500001")) postChar(ch);
        flush();
        EXPECT_EQ(GetWindowText(edit), "5550000");
        EXPECT_EQ(SendMessage(edit, EM_GETSEL), MAKELPARAM(7, 7));
    }
}

TEST_F(ControlsTest, EmSetSelSelectsFromItsStartToItsEndWhereTheCaretGoes) {
    const HWND edit = make(WC_EDIT, ES_AUTOHSCROLL | WS_TABSTOP, 1007, 80);
    SetWindowText(edit, "5551234");
    struct Case {
        WPARAM start;
        LPARAM end;
        LRESULT selection;
        LRESULT caret;
    };
    // The cases share one edit and depend on their order: the start of -1 only drops the
    // selection, so its expected caret of 2 comes from the case before it. In {5, 2} the range is
    // reported as 2 to 5 while the caret goes to the end as given, 2. An end of 99 is cut to the
    // text length, 7.
    const Case cases[] = {
        {0, -1, MAKELPARAM(0, 7), 7},
        {5, 2, MAKELPARAM(2, 5), 2},
        {static_cast<WPARAM>(-1), 0, MAKELPARAM(2, 2), 2},  // none: the caret stays
        {3, 99, MAKELPARAM(3, 7), 7},
    };
    for (const Case& c : cases) {
        SendMessage(edit, EM_SETSEL, c.start, c.end);
        EXPECT_EQ(SendMessage(edit, EM_GETSEL), c.selection);
        EXPECT_EQ(SendMessage(edit, EM_GETCARET), c.caret);
    }
}

TEST_F(ControlsTest, ReadOnlyAndDisabledEditsRefuseInput) {
    const HWND readOnly = make(WC_EDIT, ES_READONLY, 1035);
    const HWND disabled = make(WC_EDIT, WS_DISABLED, 1053);
    SetWindowText(readOnly, "Idle...");
    SetFocus(readOnly);
    postChar('a');
    postKey(VK_BACK);
    // Moves the caret to the start so that Delete has a character after it to remove; at the end
    // of the text it would change nothing in an editable box either.
    postKey(VK_HOME);
    postKey(VK_DELETE);
    flush();
    EXPECT_EQ(GetWindowText(readOnly), "Idle...");
    EXPECT_FALSE(postClick(disabled));
    EXPECT_FALSE(acceptsInput(disabled));
}

TEST_F(ControlsTest, AutoCheckBoxTogglesOnClickAndSpaceButNotOnSetCheck) {
    const HWND box = make(WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, 1033);
    SendMessage(box, BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(count(BN_CLICKED), 0);
    postClick(box);
    flush();
    EXPECT_EQ(SendMessage(box, BM_GETCHECK), static_cast<LRESULT>(BST_UNCHECKED));
    // Posted without a SetFocus, so this also relies on the click having given the box the focus.
    postChar(' ');
    flush();
    EXPECT_EQ(SendMessage(box, BM_GETCHECK), static_cast<LRESULT>(BST_CHECKED));
    EXPECT_EQ(count(BN_CLICKED), 2);
}

TEST_F(ControlsTest, ListBoxRowsTabStopsAndDoubleClickNeedsNotifyStyle) {
    const HWND notifying = make(WC_LISTBOX, LBS_NOTIFY | LBS_USETABSTOPS, 1046);
    const HWND quiet = make(WC_LISTBOX, 0, 1044);
    for (HWND list : {notifying, quiet})
        for (const char* row : {"Flag 0:\t00", "Flag 1:\t01"})
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    // One stop is set and room for four is offered below; the result is the number of stops, 1,
    // not the size of the array.
    const int stops[] = {80};
    EXPECT_TRUE(SendMessage(notifying, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops)));
    int read[4] = {};
    EXPECT_EQ(SendMessage(notifying, LB_GETTABSTOPS, 4, reinterpret_cast<LPARAM>(read)), 1);
    EXPECT_EQ(read[0], 80);
    EXPECT_EQ(listItems(quiet), (std::vector<std::string>{"Flag 0:\t00", "Flag 1:\t01"}));
    // The quiet list goes first because the count can't tell the two lists apart: 0 here and 1
    // after the other list's double click.
    postDoubleClick(quiet, 1);
    flush();
    EXPECT_EQ(count(LBN_DBLCLK), 0);
    postDoubleClick(notifying, 1);
    flush();
    EXPECT_EQ(count(LBN_DBLCLK), 1);
    EXPECT_EQ(SendMessage(notifying, LB_GETCURSEL), 1);
    EXPECT_EQ(SendMessage(notifying, LB_GETTEXTLEN, 5), LB_ERR);
}

TEST_F(ControlsTest, ProgressBarClampsToItsRange) {
    const HWND bar = make(PROGRESS_CLASS, 0, 1032);
    struct Case {
        int set;
        int expected;
    };
    // No range is set, so the default of 0 to 100 applies.
    for (const Case& c : {Case{50, 50}, Case{150, 100}, Case{-5, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.set);
        // A position of -5 becomes a huge unsigned WPARAM. The bar must read it back as signed, or
        // it would end at 100 and not at 0.
        SendMessage(bar, PBM_SETPOS, static_cast<WPARAM>(c.set));
        EXPECT_EQ(SendMessage(bar, PBM_GETPOS), c.expected);
    }
}

TEST_F(ControlsTest, TabStripAsksBeforeChangingAndCanBeRefused) {
    bool refuse = false;
    std::vector<UINT> codes;
    LambdaHandler sheet([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& r) {
        if (m != WM_NOTIFY) return false;
        codes.push_back(reinterpret_cast<const NMHDR*>(lp)->code);
        // A nonzero answer to TCN_SELCHANGING refuses the change. The same answer is not given to
        // TCN_SELCHANGE, which comes after the change is made.
        r = refuse && reinterpret_cast<const NMHDR*>(lp)->code == TCN_SELCHANGING;
        return true;
    });
    // Takes the recorder's place, so notifications_ gets nothing from here on and the test reads
    // codes instead.
    setWindowHandler(dialog_, &sheet);
    const HWND tabs = make(WC_TABCONTROL, WS_TABSTOP, 0x3020, 200);
    for (const char* caption : {"Switch Type and Numbers", "Port Monitor", "About"}) {
        char text[64];
        // The text field takes a writable buffer, and this one ends with each round, so the
        // captions read back below must be the strip's own copies.
        std::snprintf(text, sizeof text, "%s", caption);
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = text;
        // An index past the end appends, which keeps the captions in the order given.
        SendMessage(tabs, TCM_INSERTITEM, 99, reinterpret_cast<LPARAM>(&item));
    }
    EXPECT_EQ(tabItems(tabs),
              (std::vector<std::string>{"Switch Type and Numbers", "Port Monitor", "About"}));
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL), 0);
    postClick(tabs, 2);
    flush();
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL), 2);
    EXPECT_EQ(codes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
    refuse = true;
    postKey(VK_LEFT);
    flush();
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL), 2) << "a refused change keeps the tab";
    // The refused key adds only the question, TCN_SELCHANGING; TCN_SELCHANGE does not follow.
    EXPECT_EQ(codes.size(), 3u);
}

TEST_F(ControlsTest, ShowAndStyleChangesDoNotPaintButInvalidateAndUpdateDo) {
    const HWND edit = make(WC_EDIT, 0, 1009);
    // Settles the painting still due from creating the windows, so that it isn't counted below.
    flush();
    const int before = headless().paintCount(dialog_);
    ShowWindow(edit, SW_HIDE);
    // Sets the visible bit again without ShowWindow, so the edit can be painted by the
    // UpdateWindow below.
    ModifyStyle(edit, 0, WS_VISIBLE);
    EnableWindow(edit, FALSE);
    flush();
    EXPECT_EQ(headless().paintCount(dialog_), before);
    SetWindowText(edit, "Dial in progress");
    const int editBefore = headless().paintCount(edit);
    UpdateWindow(edit);
    EXPECT_EQ(headless().paintCount(edit), editBefore + 1) << "UpdateWindow paints at once";
    RedrawWindow(dialog_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    // Damages the edit a second time while the whole dialog is already due for painting. The flush
    // must merge both into one paint of the dialog, leaving the edit's own count alone.
    SetWindowText(edit, "again");
    flush();
    EXPECT_EQ(headless().paintCount(dialog_), before + 1) << "the page is repainted once";
    EXPECT_EQ(headless().paintCount(edit), editBefore + 1)
        << "its damaged child is painted with it";
}

TEST_F(ControlsTest, StaleHandlesAreHarmless) {
    const HWND edit = make(WC_EDIT, 0);
    DestroyWindow(edit);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH), 0);
    EXPECT_FALSE(SetWindowText(edit, "x"));
    EXPECT_EQ(GetWindowText(edit), "");
    EXPECT_FALSE(PostMessage(edit, WM_USER));
    // 100 is the default id from make, so the destroyed edit must also be gone from its parent's
    // children.
    EXPECT_EQ(GetDlgItem(dialog_, 100), nullptr);
}

TEST(LabelTest, AmpersandsAndMnemonics) {
    struct Case {
        const char* text;
        const char* shown;
        int mnemonic;
    };
    // The mnemonic is an index into the text as shown, not the source: in "Modem Date && &Time"
    // the T is at 15, but at 13 once the markers are gone. A doubled ampersand shows as one and
    // marks nothing, and a single one at the end is dropped with no mnemonic, giving -1.
    const Case cases[] = {{"Date && Time Properties", "Date & Time Properties", -1},
                          {"&Run", "Run", 0},
                          {"Modem Date && &Time", "Modem Date & Time", 13},
                          {"trailing &", "trailing ", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Label label = parseLabel(c.text);
        EXPECT_EQ(label.text, c.shown);
        EXPECT_EQ(label.mnemonicIndex, c.mnemonic);
    }
}

}  // namespace
}  // namespace ui::test
