// The about page: the framed device picture and the product line, and nothing else to do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/messages.h"
#include "res/resource_ids.h"
#include "tests/config/page_fixture.h"

namespace pagetest {
namespace {

// Holds copies of a child window's properties, so the checks can run after the sheet has closed.
struct ShownChild {
    std::string text;
    DWORD style;
    int image;
};

// Walks the direct children in sibling order; the test's indexes 0 and 1 depend on that order.
std::vector<ShownChild> VisibleChildren(HWND page) {
    std::vector<ShownChild> shown;
    for (HWND c = GetWindow(page, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c)) continue;
        shown.push_back({GetWindowText(c), static_cast<DWORD>(GetWindowLong(c, GWL_STYLE)),
                         static_cast<int>(SendMessage(c, STM_GETIMAGE))});
    }
    return shown;
}

using AboutTest = PageTest;

TEST_F(AboutTest, ShowsTheFramedPictureAndTheProductLine) {
    std::vector<ShownChild> shown;
    onSheet([](ui::DialogView& v) { v.selectTab(kAboutTab); });
    onSheet([&](ui::DialogView& v) {
        EXPECT_EQ(v.activeTabCaption(), kAboutTab);
        EXPECT_FALSE(v.applyEnabled());
        // Taken before the click on Cancel, while the page's windows still exist.
        shown = VisibleChildren(about.GetSafeHwnd());
        v.click(IDCANCEL);
    });

    EXPECT_EQ(runSheet(), IDCANCEL);

    // Must stop the test on a mismatch, since the lines below index both elements.
    ASSERT_EQ(shown.size(), 2u);
    // The mask leaves only the control type; SS_SUNKEN lies outside it and is checked separately.
    EXPECT_EQ(shown[0].style & SS_TYPEMASK, SS_BITMAP);
    EXPECT_NE(shown[0].style & SS_SUNKEN, 0u);
    EXPECT_EQ(shown[0].image, IDB_DEVICE);
    EXPECT_EQ(shown[1].text, "Veltrix Server Control Panel Applet");
}

TEST_F(AboutTest, ApplyingThePageSendsNothing) {
    onSheet([](ui::DialogView& v) {
        // With runSheet(false) the about page is the sheet's only tab, so any line sent on OK
        // would have to come from it or the sheet.
        EXPECT_EQ(v.tabCaptions(), std::vector<std::string>{kAboutTab});
        v.click(IDOK);
    });

    EXPECT_EQ(runSheet(false), IDOK);

    EXPECT_TRUE(linesSent().empty());
    EXPECT_FALSE(about.IsModified());
}

}  // namespace
}  // namespace pagetest
