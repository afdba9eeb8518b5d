/*
 * Opens the modal bit definition dialog under a scripted user and checks its caption, the texts of
 * its controls and the result of each way to close it. The fixture supplies the application
 * object, and its teardown checks that the script was used up without failures. Handlers run while
 * DoModal is active, so they copy what they see into locals that are compared after it returns.
 */
#include "status/bit_definition_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/afx/win_app.h"
#include "platform/ui/window.h"
#include "tests/platform/ui/scripted_user_check.h"
#include "tests/res/bit_texts.h"

namespace {

class BitDefTest : public ui::test::ReportingUserTest {
protected:
    BitDefTest() {
        // Emplaced only when no application object exists yet, so one that is already there stays
        // the current one.
        if (AfxGetApp() == nullptr) app.emplace("tavorin.dll");
    }
    void TearDown() override {
        EXPECT_TRUE(user.done());
        EXPECT_TRUE(user.failures().empty());
    }

    // The texts of the dialog's controls, in their order.
    static std::vector<std::string> ControlTexts(HWND dialog) {
        std::vector<std::string> texts;
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            texts.push_back(GetWindowText(child));
        }
        return texts;
    }

    std::optional<CWinApp> app;
};

TEST_F(BitDefTest, NamesEveryBitOfTheFourFlagsUntilClosed) {
    const std::vector<std::string> expected{"Flag 0",     BIT_TEXTS[0], "Flag 1",
                                            BIT_TEXTS[1], "Flag 2",     BIT_TEXTS[2],
                                            "Flag 3",     BIT_TEXTS[3], "OK"};
    const struct {
        const char* how;
        void (*close)(ui::DialogView&);
        INT_PTR result;
    } cases[] = {
        {"OK", [](ui::DialogView& d) { d.click(IDOK); }, IDOK},
        {"Enter", [](ui::DialogView& d) { d.enter(); }, IDOK},
        {"Esc", [](ui::DialogView& d) { d.escape(); }, IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        std::string caption;
        std::vector<std::string> texts;
        // Registered before DoModal, which returns only once the dialog is closed; the texts must
        // be taken before close ends the dialog.
        user.onDialog(131, [&](ui::DialogView& dialog) {
            caption = dialog.caption();
            texts = ControlTexts(dialog.hwnd());
            c.close(dialog);
        });
        CBitDef dialog;
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(caption, "Bit Definition");
        EXPECT_EQ(texts, expected);
    }
}

}  // namespace
