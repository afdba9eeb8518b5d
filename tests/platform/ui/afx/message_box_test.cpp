// AfxMessageBox: the application's name as caption, texts from the string table, and timers
// that keep ticking while a box opened from a page handler is open.

#include "platform/ui/afx/message_box.h"

#include <string>

#include "platform/ui/afx/property_sheet.h"
#include "tests/platform/ui/afx/afx_fixture.h"

namespace {

using namespace afxtest;

constexpr UINT IDS_TEST_MESSAGE = 9501;

class MessageBoxTest : public AfxTest {};

TEST_F(MessageBoxTest, ShowsTheTextUnderTheApplicationsName) {
    ui::registerString(IDS_TEST_MESSAGE, " Error Reading Ram Variables. Try again.");
    struct Seen {
        std::string caption;
        std::string text;
        int icon = 0;
    };
    Seen first;
    Seen second;
    auto record = [](Seen& seen) {
        return [&seen](ui::DialogView& v) {
            seen = {v.caption(), v.messageText(), v.messageIcon()};
            v.enter();
        };
    };
    user.onMessageBox(record(first)).onMessageBox(record(second));
    EXPECT_EQ(AfxMessageBox("Device Error.", MB_OK | MB_ICONSTOP), IDOK);
    EXPECT_EQ(AfxMessageBox(IDS_TEST_MESSAGE, MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(first.caption, "tavorin.dll");
    EXPECT_EQ(first.text, "Device Error.");
    EXPECT_EQ(first.icon, IDI_HAND);
    EXPECT_EQ(second.caption, "tavorin.dll");
    EXPECT_EQ(second.text, " Error Reading Ram Variables. Try again.");
    EXPECT_EQ(second.icon, IDI_EXCLAMATION);
}

// A page whose button shows a message box, with a timer on the host window ticking meanwhile.
class AlertPage : public CPropertyPage {
public:
    AlertPage() : CPropertyPage(IDD_PAGE_ALPHA) {}
    int result = 0;
    int ticksAtOpen = -1;
    int ticksAtClose = -1;

protected:
    void OnPress();
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(AlertPage, CPropertyPage)
ON_BN_CLICKED(IDC_BUTTON, OnPress)
END_MESSAGE_MAP()

int ticks = 0;

void countTick(HWND, UINT, UINT_PTR, DWORD) {
    // The person reads the box for three ticks, then answers it.
    if (++ticks == 3) ::PostMessage(::GetActiveWindow(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
}

void AlertPage::OnPress() {
    ticksAtOpen = ticks;
    result = AfxMessageBox("No Number to dial.", MB_OK | MB_ICONEXCLAMATION);
    ticksAtClose = ticks;
}

TEST_F(MessageBoxTest, TimersTickWhileABoxFromAPageHandlerIsOpen) {
    ticks = 0;
    HWND host =
        ::CreateWindow(WC_DIALOG, "Host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, 0);
    ASSERT_NE(host, nullptr);
    CWnd* hostWnd = CWnd::FromHandle(host);
    AlertPage page;
    CPropertySheet sheet("Alert Sheet", hostWnd);
    sheet.AddPage(&page);
    user.on("Alert Sheet", [](ui::DialogView& v) { v.click(IDC_BUTTON); })
        .on("Alert Sheet", [](ui::DialogView& v) { v.escape(); });
    ASSERT_NE(::SetTimer(host, 2, 500, &countTick), 0u);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    ::KillTimer(host, 2);
    ::DestroyWindow(host);
    EXPECT_EQ(page.ticksAtOpen, 0);
    EXPECT_EQ(page.ticksAtClose, 3);
    EXPECT_EQ(page.result, IDOK);
}

}  // namespace
