// Dialog data exchange: fields to controls and back, the combo box index with no selection,
// attached controls, and the length check that refuses a 31st character.

#include "platform/ui/afx/data_exchange.h"

#include <string>

#include "platform/ui/afx/dialog.h"
#include "platform/ui/headless_backend.h"
#include "tests/platform/ui/afx/afx_fixture.h"

namespace {

using namespace afxtest;

// Dialog under test, with one field for each kind of exchange. Its members are public so that the
// tests can set them before a load and read them after a save.
class FieldsDialog : public CDialog {
public:
    FieldsDialog() : CDialog(IDD_TEST_DIALOG) {}

    std::string text;
    int check = 0;
    int comboIndex = -1;
    CWnd list;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        // Runs on every pass in both directions, so it has to cope with a list that is already
        // attached.
        DDX_Control(pDX, IDC_LIST, list);
        DDX_Check(pDX, IDC_CHECK, check);
        DDX_CBIndex(pDX, IDC_COMBO, comboIndex);
        DDX_Text(pDX, IDC_EDIT, text);
        // The check follows the exchange of its own field, since it judges the value just read.
        // Text comes last, so a refused text leaves the check box and combo fields already
        // updated.
        DDV_MaxChars(pDX, text, 30);
    }
};

class DataExchangeTest : public AfxTest {
protected:
    // Creates the window without a modal loop, so a test can call UpdateData and look at the
    // controls directly.
    void SetUp() override {
        hwnd = ::CreateDialog(IDD_TEST_DIALOG, nullptr, &dialog);
        ASSERT_NE(hwnd, nullptr);
    }
    // Runs before the fixture's members are destroyed, so the window goes while the dialog object
    // it is tied to still exists.
    void TearDown() override { ::DestroyWindow(hwnd); }

    HWND control(int id) const { return ::GetDlgItem(hwnd, id); }

    FieldsDialog dialog;
    HWND hwnd = nullptr;
};

TEST_F(DataExchangeTest, LoadPutsFieldsIntoControlsAndSaveReadsThemBack) {
    dialog.text = "5551234";
    dialog.check = 1;
    dialog.comboIndex = 2;
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(::GetWindowText(control(IDC_EDIT)), "5551234");
    EXPECT_EQ(::SendMessage(control(IDC_CHECK), BM_GETCHECK), static_cast<LRESULT>(BST_CHECKED));
    EXPECT_EQ(::SendMessage(control(IDC_COMBO), CB_GETCURSEL), 2);

    ::SetWindowText(control(IDC_EDIT), "0123");
    ::SendMessage(control(IDC_CHECK), BM_SETCHECK, BST_UNCHECKED);
    ::SendMessage(control(IDC_COMBO), CB_SETCURSEL, 0);
    // The controls now differ from all three fields, so matching values afterwards can only have
    // come from the save.
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.text, "0123");
    EXPECT_EQ(dialog.check, 0);
    EXPECT_EQ(dialog.comboIndex, 0);
}

TEST_F(DataExchangeTest, ComboIndexReadsMinusOneWithoutSelection) {
    struct Case {
        WPARAM selection;
        int expected;
    };
    const Case cases[] = {{static_cast<WPARAM>(-1), -1}, {0, 0}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ::SendMessage(control(IDC_COMBO), CB_SETCURSEL, c.selection);
        // The combo box has three entries, so 77 is no possible index; if the save skipped the
        // field when nothing is selected, it would show.
        dialog.comboIndex = 77;
        ASSERT_TRUE(dialog.UpdateData(TRUE));
        EXPECT_EQ(dialog.comboIndex, c.expected);
    }
    // Loading -1 clears the selection.
    dialog.comboIndex = -1;
    // The last case left entry 2 selected, so there is a selection for this load to clear.
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(::SendMessage(control(IDC_COMBO), CB_GETCURSEL), CB_ERR);
}

TEST_F(DataExchangeTest, CheckExchangesIntAndBool) {
    class BoolDialog : public CDialog {
    public:
        BoolDialog() : CDialog(IDD_TEST_DIALOG) {}
        bool flag = false;
        void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, IDC_CHECK, flag); }
    } boolDialog;
    HWND other = ::CreateDialog(IDD_TEST_DIALOG, nullptr, &boolDialog);
    ASSERT_NE(other, nullptr);
    for (bool value : {true, false}) {
        SCOPED_TRACE(value);
        boolDialog.flag = value;
        ASSERT_TRUE(boolDialog.UpdateData(FALSE));
        EXPECT_EQ(::SendMessage(::GetDlgItem(other, IDC_CHECK), BM_GETCHECK),
                  static_cast<LRESULT>(value ? BST_CHECKED : BST_UNCHECKED));
        // Flipped so that the expected value has to be read back from the control and cannot be
        // left over from the load.
        boolDialog.flag = !value;
        ASSERT_TRUE(boolDialog.UpdateData(TRUE));
        EXPECT_EQ(boolDialog.flag, value);
    }
    ::DestroyWindow(other);
}

TEST_F(DataExchangeTest, ControlIsAttachedOnceAndServedByGetDlgItemUntilTheDialogGoes) {
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(dialog.list.m_hWnd, control(IDC_LIST));
    // The lookup gives the member itself, not a second wrapper for the same window.
    EXPECT_EQ(dialog.GetDlgItem(IDC_LIST), &dialog.list);
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.list.m_hWnd, control(IDC_LIST));

    // Wrappers of other controls stay the same object while the dialog lives.
    CWnd* edit = dialog.GetDlgItem(IDC_EDIT);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->m_hWnd, control(IDC_EDIT));
    EXPECT_EQ(dialog.GetDlgItem(IDC_EDIT), edit);
    EXPECT_EQ(dialog.GetDlgItem(4242), nullptr);

    ::DestroyWindow(hwnd);
    // Destroying the window clears the handle in both objects, which live on as members of the
    // fixture.
    EXPECT_EQ(dialog.list.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

// A text already in its control is not set again: a control the user is in stays as it is.
TEST_F(DataExchangeTest, LoadSetsOnlyTheTextsThatDiffer) {
    class CaptionDialog : public CDialog {
    public:
        CaptionDialog() : CDialog(IDD_TEST_DIALOG) {}
        std::string caption;

    protected:
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_BUTTON, caption); }
    } captions;
    const HWND other = ::CreateDialog(IDD_TEST_DIALOG, nullptr, &captions);
    const HWND button = ::GetDlgItem(other, IDC_BUTTON);
    ::ShowWindow(other, SW_SHOW);
    ::UpdateWindow(button);
    // Taken after the first paint has been flushed, so a later rise can only come from the loads
    // below.
    const int paintsBefore = ui::headless().paintCount(button);

    // Copying the control's present text into the field makes this load one with nothing to
    // change.
    captions.caption = ::GetWindowText(button);
    ASSERT_TRUE(captions.UpdateData(FALSE));
    ::UpdateWindow(button);
    EXPECT_EQ(ui::headless().paintCount(button), paintsBefore) << "the same text was set again";

    // A differing text must still get through, at the cost of exactly one more paint.
    captions.caption = "Other";
    ASSERT_TRUE(captions.UpdateData(FALSE));
    ::UpdateWindow(button);
    EXPECT_EQ(::GetWindowText(button), "Other");
    EXPECT_EQ(ui::headless().paintCount(button), paintsBefore + 1);
    ::DestroyWindow(other);
}

TEST_F(DataExchangeTest, MaxCharsLimitsTheEditOnLoad) {
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    // The limit comes from DDV_MaxChars, which on a load sets up the edit instead of checking the
    // text.
    EXPECT_EQ(::SendMessage(control(IDC_EDIT), EM_GETLIMITTEXT), 30);
}

TEST_F(DataExchangeTest, MaxCharsRefusesALongerTextOnSaveWithAMessage) {
    struct Case {
        std::size_t length;
        bool accepted;
    };
    // 30 and 31 sit on either side of the limit; an empty text is accepted. The long ones are set
    // by code rather than typed, so it is the check on save that refuses them.
    const Case cases[] = {{0, true}, {30, true}, {31, false}, {45, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        ::SetWindowText(control(IDC_EDIT), std::string(c.length, '7'));
        ::SendMessage(control(IDC_CHECK), BM_SETCHECK, BST_CHECKED);
        // The box is checked but the field is 0, so a 1 afterwards shows the save reached this
        // field even when the text was refused.
        dialog.check = 0;
        std::string shown;
        if (!c.accepted) {
            // The answer has to be scripted before UpdateData, because the message box opens and
            // is closed inside that call. Accepted lengths script nothing.
            user.onMessageBox([&](ui::DialogView& v) {
                shown = v.caption() + "|" + v.messageText();
                EXPECT_EQ(v.messageIcon(), IDI_EXCLAMATION);
                v.enter();
            });
        }
        EXPECT_EQ(dialog.UpdateData(TRUE), c.accepted ? TRUE : FALSE);
        // Fields exchanged before the failing check keep their new values.
        EXPECT_EQ(dialog.check, 1);
        if (!c.accepted) {
            EXPECT_EQ(shown, "tavorin.dll|This field holds at most 30 characters.");
            // A refused save puts the user back in the field to be corrected.
            EXPECT_EQ(::GetFocus(), control(IDC_EDIT));
        }
        // Checked in each round, so a message box that never came is reported against its own
        // length.
        EXPECT_TRUE(user.done());
    }
}

// Here DoModal makes the window, so the fixture's own is destroyed first to free the dialog
// object.
TEST_F(DataExchangeTest, TheUserCannotTypeA31stCharacter) {
    ::DestroyWindow(hwnd);
    std::string typed;
    // The first step types 31 digits and the second reads what the edit kept. With the last digit
    // dropped, Enter saves 30 characters, which pass the check, and the dialog ends with IDOK.
    user.on("Test Dialog", [](ui::DialogView& v) { v.type(IDC_EDIT, std::string(31, '9')); })
        .on("Test Dialog", [&](ui::DialogView& v) {
            typed = v.text(IDC_EDIT);
            v.enter();
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(typed, std::string(30, '9'));
    EXPECT_EQ(dialog.text, std::string(30, '9'));
    // That window went at the start of the test; clearing the handle keeps TearDown from using a
    // stale one.
    hwnd = nullptr;
}

}  // namespace
