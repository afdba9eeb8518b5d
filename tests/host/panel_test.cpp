// The panel's loop around the module, loaded with dlopen as the program loads it, against the
// simulated modem in virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/applet_module.h"
#include "host/panel_window.h"
#include "platform/ui/afx/wnd.h"
#include "res/resource_ids.h"
#include "sim/in_process_modem.h"
#include "tests/platform/ui/scripted_user_check.h"
#include "tests/session/modem_registry.h"
#include "tests/support/ui/core_hooks.h"

namespace hosttest {
namespace {

// The scripted steps find their window by its caption, so both strings must match the titles the
// panel and the sheet really show.
constexpr const char* kPanelCaption = "Veltrix Control Panel";
constexpr const char* kSheetCaption = "Veltrix Server Modem Properties";

class PanelTest : public ui::test::ReportingUserTest {
protected:
    // Runs once, before the first test: the tests share this one loaded module, so whatever state
    // it holds carries over from one test to the next.
    static void SetUpTestSuite() {
        module = new AppletModule;
        std::string error;
        ASSERT_TRUE(module->Load(TAVORIN_MODULE, error)) << error;
    }
    // The module stays loaded to the end of the process, as in the program.
    static AppletModule* module;

    // The device name given to attach and the one in the registry entry must be the same, as that
    // is what ties the listed modem to the simulated one.
    void SetUp() override {
        ASSERT_NE(module->exports().isdnDllEntry, nullptr);
        modem.attach("VXSIM");
        registry.install({{"0000", "Veltrix Server Modem", "VXSIM"}});
    }
    // A step still queued means that an expected window never came up, and an open modem means
    // that a session ended without releasing its port.
    void TearDown() override {
        EXPECT_TRUE(user.done()) << user.pendingSteps() << " steps left";
        EXPECT_FALSE(modem.isOpen());
    }

    // Queues the answer to the modem selection dialog. Like the other steps it must be queued
    // before Run, which returns only when the panel is finished, and at its place in the order of
    // the windows.
    void pickModem(int button) {
        user.onDialog(IDD_SELMODEM, [button](ui::DialogView& dialog) { dialog.click(button); });
    }

    sessiontest::ModemRegistry registry;
    sim::InProcessModem modem{clock, sim::DeviceConfig{}};
};

AppletModule* PanelTest::module = nullptr;

TEST_F(PanelTest, OpenAtOnceGivesTheAppletsResultAsExitStatus) {
    struct Case {
        int sheetButton;
        int exitStatus;
    };
    // Both ways out of the sheet: OK must end Run with 0, Cancel with 1. Each case gets a panel of
    // its own.
    for (const Case c : {Case{IDOK, 0}, Case{IDCANCEL, 1}}) {
        SCOPED_TRACE(c.sheetButton);
        pickModem(IDOK);
        user.on(kSheetCaption, [c](ui::DialogView& sheet) { sheet.click(c.sheetButton); });
        PanelWindow panel(module->exports());

        EXPECT_EQ(panel.Run(true), c.exitStatus);
    }
}

TEST_F(PanelTest, TheUserOpensTheAppletFromThePanelAndClosesIt) {
    std::vector<std::string> applets;
    user.on(kPanelCaption, [&](ui::DialogView& panel) {
        applets = panel.listRows(IDC_PANEL_APPLETS);
        panel.doubleClickRow(IDC_PANEL_APPLETS, 0);
    });
    pickModem(IDOK);
    user.on(kSheetCaption, [](ui::DialogView& sheet) { sheet.click(IDOK); });
    std::string status;
    // The panel's second turn comes after the first session has closed, so the status read here is
    // that session's result, before the next opening can replace it.
    user.on(kPanelCaption, [&](ui::DialogView& panel) {
        status = panel.text(IDC_PANEL_STATUS);
        panel.click(IDC_PANEL_OPEN);
    });
    pickModem(IDCANCEL);  // a second session in the same module, cancelled
    user.on(kPanelCaption, [](ui::DialogView& panel) { panel.escape(); });
    PanelWindow panel(module->exports());

    EXPECT_EQ(panel.Run(false), 1);  // the last run returned 0

    EXPECT_EQ(applets, std::vector<std::string>{"Veltrix Server Modem"});
    EXPECT_EQ(status, "Settings stored in the modem.");
}

// Apply stores the settings in the modem; a Cancel after it must not make the panel say otherwise.
TEST_F(PanelTest, StatusAfterApplyThenCancelClaimsNothingWasLost) {
    user.on(kPanelCaption, [](ui::DialogView& panel) { panel.click(IDC_PANEL_OPEN); });
    pickModem(IDOK);
    user.typeAtPace(kSheetCaption, IDC_NUMBER1, "7", 100);
    user.on(kSheetCaption, [](ui::DialogView& sheet) { sheet.click(ID_APPLY_NOW); });
    user.on(kSheetCaption, [](ui::DialogView& sheet) { sheet.click(IDCANCEL); });
    std::string status;
    user.on(kPanelCaption, [&](ui::DialogView& panel) {
        status = panel.text(IDC_PANEL_STATUS);
        panel.escape();
    });
    PanelWindow panel(module->exports());

    // The exit status follows the closing Cancel, even though Apply has already stored the
    // settings.
    EXPECT_EQ(panel.Run(false), 1);

    const std::vector<std::string> lines = modem.transcript().receivedLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AT&W"), lines.end()) << "Apply stored nothing";
    EXPECT_EQ(status, "Closed without OK; applied settings stay.");
}

TEST_F(PanelTest, FilterTakesThreadMessagesAndLeavesOtherWindowsMessages) {
    const AppletExports& applet = module->exports();
    PanelWindow panel(applet);
    // The zeroed MSG has a null hwnd, which marks a message posted to the thread and not to a
    // window.
    MSG thread{};
    thread.message = WM_USER;
    EXPECT_NE(applet.filterDllMsg(&thread), FALSE);

    MSG foreign{};
    // With the panel's own handle, even an Enter key must come back as FALSE, so that the panel's
    // loop still handles it.
    foreign.hwnd = panel.hwnd();
    foreign.message = WM_KEYDOWN;
    foreign.wParam = VK_RETURN;
    EXPECT_EQ(applet.filterDllMsg(&foreign), FALSE);
}

TEST_F(PanelTest, IdleWorkReleasesTheFrameworksTemporaryWrappers) {
    PanelWindow panel(module->exports());
    ASSERT_NE(CWnd::FromHandle(panel.hwnd()), nullptr);
    // Makes sure there is a wrapper to release; without it the zero count below would prove
    // nothing.
    ASSERT_GT(ui::temporaryWrapperCount(), 0u);

    module->exports().processDllIdle();

    EXPECT_EQ(ui::temporaryWrapperCount(), 0u);
}

}  // namespace
}  // namespace hosttest
