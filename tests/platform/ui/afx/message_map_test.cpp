// Message maps: a notification reaches the handler its (code, id) entry names; the derived
// class's entries come first; what the class does not map falls through to its base's map.

#include <string>
#include <vector>

#include "platform/ui/afx/dialog.h"
#include "tests/platform/ui/afx/afx_fixture.h"

namespace {

using namespace afxtest;

// Sends WM_COMMAND notifications to dialogs with layered message maps and compares the names their
// handlers append to `calls`. BaseDialog maps a button and an edit; DerivedDialog remaps the
// button and adds controls, and EmptyMapDialog adds no entries. Two tests send the messages
// straight to a modeless window, the last one produces them through scripted input in a modal run.
class BaseDialog : public CDialog {
public:
    BaseDialog() : CDialog(IDD_TEST_DIALOG) {}
    std::vector<std::string> calls;

protected:
    void OnBaseButton() { calls.push_back("base button"); }
    void OnBaseEditChange() { calls.push_back("base edit change"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseDialog, CDialog)
ON_BN_CLICKED(IDC_BUTTON, OnBaseButton)
ON_EN_CHANGE(IDC_EDIT, OnBaseEditChange)
END_MESSAGE_MAP()

class DerivedDialog : public BaseDialog {
protected:
    void OnDerivedButton() { calls.push_back("derived button"); }
    void OnComboChange() { calls.push_back("combo change"); }
    void OnListDoubleClick() { calls.push_back("list double click"); }
    void OnCheckClicked() { calls.push_back("check clicked"); }
    // Does not call the base, so the IDCANCEL case leaves the window up for the cases after it.
    void OnCancel() override { calls.push_back("cancel"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedDialog, BaseDialog)
ON_BN_CLICKED(IDC_BUTTON, OnDerivedButton)
ON_CBN_SELCHANGE(IDC_COMBO, OnComboChange)
ON_LBN_DBLCLK(IDC_LIST, OnListDoubleClick)
ON_BN_CLICKED(IDC_CHECK, OnCheckClicked)
END_MESSAGE_MAP()

// A class that maps nothing itself: its map must still compile cleanly and hand everything on.
class EmptyMapDialog : public BaseDialog {
protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(EmptyMapDialog, BaseDialog)
END_MESSAGE_MAP()

class MessageMapTest : public AfxTest {};

TEST_F(MessageMapTest, NotificationsReachTheHandlerOfTheirEntryOrFallThroughToTheBase) {
    // An empty `calls` means that no recording handler may run for that pair of code and id.
    struct Case {
        const char* what;
        WORD code;
        int id;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"derived entry hides the base's for the same control",
         BN_CLICKED,
         IDC_BUTTON,
         {"derived button"}},
        {"derived entry", CBN_SELCHANGE, IDC_COMBO, {"combo change"}},
        {"derived entry", LBN_DBLCLK, IDC_LIST, {"list double click"}},
        {"base entry, not mapped by the derived class", EN_CHANGE, IDC_EDIT, {"base edit change"}},
        {"CDialog's entry, reaching the derived override", BN_CLICKED, IDCANCEL, {"cancel"}},
        {"same control, unmapped code", EN_CHANGE, IDC_BUTTON, {}},
        {"unmapped control", BN_CLICKED, 999, {}},
    };
    DerivedDialog dialog;
    // Modeless, so no loop or script is needed: SendMessage returns after the handler has run, and
    // `calls` can be checked at once.
    HWND hwnd = ::CreateDialog(IDD_TEST_DIALOG, nullptr, &dialog);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_EQ(dialog.m_hWnd, hwnd);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One dialog serves all the cases, so what the previous one recorded must go first.
        dialog.calls.clear();
        ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(c.id), c.code),
                      reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, c.id)));
        EXPECT_EQ(dialog.calls, c.calls);
    }
    ::DestroyWindow(hwnd);
    // The object outlives its window, and destroying the window clears the handle.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(MessageMapTest, AnEmptyMapAndTheBasesMapAloneReachOnlyTheBasesHandlers) {
    BaseDialog base;
    EmptyMapDialog empty;
    // Both go through a base pointer, yet each window is served by the map of its object's own
    // class.
    BaseDialog* const dialogs[] = {&base, &empty};
    for (BaseDialog* dialog : dialogs) {
        SCOPED_TRACE(dialog == &base ? "the base class" : "a class with an empty map");
        HWND hwnd = ::CreateDialog(IDD_TEST_DIALOG, nullptr, dialog);
        ASSERT_NE(hwnd, nullptr);
        ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDC_EDIT, EN_CHANGE));
        ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDC_BUTTON, BN_CLICKED));
        ::SendMessage(hwnd, WM_COMMAND,
                      MAKEWPARAM(IDC_COMBO, CBN_SELCHANGE));  // only the derived class maps it
        // Two entries for three messages, in sending order: the combo's notification finds no
        // entry in either map and adds nothing.
        EXPECT_EQ(dialog->calls, (std::vector<std::string>{"base edit change", "base button"}));
        ::DestroyWindow(hwnd);
    }
}

TEST_F(MessageMapTest, UserInputReachesTheHandlersDuringAModalRun) {
    DerivedDialog dialog;
    user.on("Test Dialog",
            [](ui::DialogView& v) {
                v.click(IDC_BUTTON);
                v.select(IDC_COMBO, "two");
                v.click(IDC_CHECK);
            })
        .on("Test Dialog", [](ui::DialogView& v) { v.click(IDOK); });
    // OK is not overridden here, so it ends the run without adding to `calls`. Cancel could not
    // end it, as OnCancel only records.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.calls,
              (std::vector<std::string>{"derived button", "combo change", "check clicked"}));
}

}  // namespace
