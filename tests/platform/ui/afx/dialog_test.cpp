// CDialog: the modal run from a template, OnInitDialog before the dialog shows, Enter and Esc,
// an OK that a failed check keeps open, and the window's end on every way out.

#include "platform/ui/afx/dialog.h"

#include <new>
#include <string>
#include <vector>

#include "platform/ui/afx/data_exchange.h"
#include "platform/ui/afx/exception.h"
#include "platform/ui/afx/message_box.h"
#include "platform/ui/afx/wait_cursor.h"
#include "platform/ui/modal_loop.h"
#include "tests/platform/ui/afx/afx_fixture.h"
#include "tests/support/ui/core_hooks.h"

namespace {

using namespace afxtest;

// Runs dialogs made from IDD_TEST_DIALOG against scripted input and checks what DoModal returns or
// throws and what state is left. Steps queued on `user` before DoModal act on the dialog once it
// is open, while its overrides and handlers record into members that the test reads after the run.
// NumberDialog adds one exchanged, length-checked field and a button handler that throws;
// AskingDialog derives from it to throw beneath an open message box.
class NumberDialog : public CDialog {
public:
    explicit NumberDialog(UINT templateId = IDD_TEST_DIALOG) : CDialog(templateId) {}

    std::string number = "12345";
    std::vector<std::string> calls;
    // Starts true, so the check for false passes only if OnInitDialog ran and found the window
    // still hidden.
    bool visibleAtInit = true;
    bool throwOnPress = false;

protected:
    BOOL OnInitDialog() override {
        calls.push_back("init");
        visibleAtInit = IsWindowVisible() != FALSE;
        // The base call makes the first exchange, which is why "load" follows "init" in the
        // expected calls.
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override {
        calls.push_back(pDX->m_bSaveAndValidate ? "save" : "load");
        DDX_Text(pDX, IDC_EDIT, number);
        // Has to follow the DDX_Text for the same control, since a failing check goes back to the
        // control exchanged last. Five characters still pass: "12345" fits, "1234567" does not.
        DDV_MaxChars(pDX, number, 5);
    }
    void OnPress() {
        // Its destructor runs while the exception unwinds, which brings the wait cursor count back
        // to 0.
        CWaitCursor busy;
        throw std::bad_alloc();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NumberDialog, CDialog)
ON_BN_CLICKED(IDC_BUTTON, OnPress)
END_MESSAGE_MAP()

constexpr UINT IDC_THROW = 150;

// Its button asks, and a command posted just before fails while the question is open.
class AskingDialog : public NumberDialog {
public:
    // Kept only to compare addresses; whoever catches the exception deletes it.
    CUserException* thrown = nullptr;

protected:
    void OnPress() {
        ::PostMessage(m_hWnd, WM_COMMAND, IDC_THROW, 0);
        // PostMessage only queues IDC_THROW, so the command is dispatched by the loop this box
        // runs, and OnThrow is called with this handler still on the stack.
        AfxMessageBox("Sure?", MB_OKCANCEL);
    }
    void OnThrow() {
        CWaitCursor busy;
        thrown = new CUserException;
        throw thrown;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(AskingDialog, NumberDialog)
ON_BN_CLICKED(IDC_BUTTON, OnPress)
ON_COMMAND(IDC_THROW, OnThrow)
END_MESSAGE_MAP()

class DialogTest : public AfxTest {};

TEST_F(DialogTest, InitialisesBeforeShowingAndEndsWithTheKeyPressed) {
    struct Case {
        const char* what;
        UINT key;
        INT_PTR result;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"Enter presses OK, which reads the fields", VK_RETURN, IDOK, {"init", "load", "save"}},
        {"Esc cancels without reading them", VK_ESCAPE, IDCANCEL, {"init", "load"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for each case, so `calls` starts empty.
        NumberDialog dialog;
        std::string shown;
        user.onDialog(IDD_TEST_DIALOG, [&](ui::DialogView& v) {
            shown = v.text(IDC_EDIT);
            v.press(c.key);
        });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.calls, c.calls);
        EXPECT_FALSE(dialog.visibleAtInit);
        EXPECT_EQ(shown, "12345");
        EXPECT_EQ(dialog.m_hWnd, nullptr);
    }
}

TEST_F(DialogTest, OkStaysOpenWhileTheFieldsDoNotPassTheirChecks) {
    NumberDialog dialog;
    std::string message;
    // Steps are taken in order: the first OK fails the check and opens the box, Enter answers it,
    // and the third step finds the same dialog still open.
    user.on("Test Dialog",
            [](ui::DialogView& v) {
                ::SetWindowText(v.control(IDC_EDIT),
                                "1234567");  // longer than the edit lets one type
                v.click(IDOK);
            })
        .onMessageBox([&](ui::DialogView& v) {
            message = v.messageText();
            v.enter();
        })
        .on("Test Dialog", [](ui::DialogView& v) {
            ::SetWindowText(v.control(IDC_EDIT), "54321");
            v.click(IDOK);
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(message, "This field holds at most 5 characters.");
    EXPECT_EQ(dialog.number, "54321");
}

TEST_F(DialogTest, UnknownTemplateGivesMinusOne) {
    NumberDialog dialog(4711);
    EXPECT_EQ(dialog.DoModal(), -1);
    // Not even "init" was recorded: the run ended before OnInitDialog.
    EXPECT_TRUE(dialog.calls.empty());
}

TEST_F(DialogTest, MemoryExhaustedInAHandlerBecomesTheFrameworkExceptionAndLeavesNothingBehind) {
    NumberDialog dialog;
    user.on("Test Dialog", [](ui::DialogView& v) { v.click(IDC_BUTTON); });
    bool caught = false;
    try {
        dialog.DoModal();
    } catch (CMemoryException* e) {
        caught = true;
        // Framework exceptions are caught by pointer, and the catcher has to free them.
        e->Delete();
    }
    EXPECT_TRUE(caught);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(app.WaitCursorCount(), 0);
    EXPECT_FALSE(ui::busyCursorShown());
    EXPECT_EQ(ui::modalDepth(), 0);
}

TEST_F(DialogTest, AnExceptionUnderAnOpenMessageBoxComesOutAsThrownAndEndsBoth) {
    AskingDialog dialog;
    user.on("Test Dialog", [](ui::DialogView& v) { v.click(IDC_BUTTON); });
    CException* caught = nullptr;
    try {
        dialog.DoModal();
    } catch (CException* e) {
        caught = e;
    }
    // Stops here on null, because the lines below dereference the pointer.
    ASSERT_NE(caught, nullptr);
    EXPECT_EQ(caught, dialog.thrown) << "the exception object itself";
    caught->Delete();
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(app.WaitCursorCount(), 0);
    EXPECT_FALSE(ui::busyCursorShown());
    EXPECT_EQ(ui::modalDepth(), 0);
    EXPECT_EQ(ui::topLevelWindows().size(), 0u) << ui::ScriptedUser::screen();
}

}  // namespace
