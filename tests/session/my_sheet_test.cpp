// The property sheet's pages and its clock display, without showing it.
#include "session/my_sheet.h"

#include <gtest/gtest.h>

#include <string>

#include "res/resource_ids.h"
#include "tests/link/link_fixture.h"

namespace sessiontest {
namespace {

using SheetTest = linktest::VirtualTimeTest;

// Reads the template id of each page in index order, so a missing, extra or misplaced page fails
// the comparison. The sheet is never shown; its pages exist as soon as it is constructed.
TEST_F(SheetTest, PagesFollowInTabOrderWithTheDateAndTimePageOnlyWithAClock) {
    struct Case {
        int clockSupported;
        std::vector<UINT> templates;
    };
    const Case cases[] = {
        {1, {IDD_SWITYPE, IDD_MONPORT, IDD_DATETIME, IDD_DIAGNOST, IDD_ABOUT}},
        {0, {IDD_SWITYPE, IDD_MONPORT, IDD_DIAGNOST, IDD_ABOUT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clockSupported);
        CMySheet sheet("Veltrix Server Modem Properties", nullptr, 0, c.clockSupported);
        std::vector<UINT> templates;
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            templates.push_back(sheet.GetPage(i)->GetTemplateId());
        }
        EXPECT_EQ(templates, c.templates);
        EXPECT_EQ(sheet.GetActivePage(), &sheet.switypePage);
    }
}

TEST_F(SheetTest, SettingsGoToTheSwitchTypePagesRecord) {
    CMySheet sheet("", nullptr, 0, 1);
    sheet.SetIsdnSettings({.switchCode = 4,
                           .number1 = "5551234",
                           .spid1 = "0155512340",
                           .number2 = "5551235",
                           .spid2 = "0155512350"});
    const IsdnSettings& record = sheet.switypePage.settings;
    // The record holds a position, not the code it was given: switch code 4 is expected at index
    // 2.
    EXPECT_EQ(record.switchIndex, 2);
    EXPECT_EQ(record.number1, "5551234");
    EXPECT_EQ(record.number2, "5551235");
    EXPECT_EQ(record.spid1, "0155512340");
    EXPECT_EQ(record.spid2, "0155512350");
}

TEST_F(SheetTest, ClockDisplayShowsMonthNumbersAsNames) {
    struct Case {
        const char* month;
        const char* shown;
    };
    // A number from 1 to 12 becomes a name, with a leading zero or a leading blank. Numbers
    // outside that range, words and the empty text pass through unchanged.
    const Case cases[] = {{"12", "December"}, {"01", "January"}, {" 7", "July"}, {"00", "00"},
                          {"13", "13"},       {"July", "July"},  {"", ""}};
    // One sheet serves all cases, so each call must replace the text of the one before; the last
    // case expects an empty month after "July".
    CMySheet sheet("", nullptr, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        sheet.SetClockDisplay("09:05:00", "03", c.month);
        EXPECT_EQ(sheet.dateTimePage.monthText, c.shown);
        EXPECT_EQ(sheet.dateTimePage.timeText, "09:05:00");
        EXPECT_EQ(sheet.dateTimePage.dayText, "03");
    }
}

TEST_F(SheetTest, ClockRefreshFollowsTheComputerOnlyAfterTheFirstApply) {
    CMySheet sheet("", nullptr, 0, 1);
    sheet.SetClockDisplay("09:05:00", "03", "07");

    // Nothing has been applied yet, so the refresh must leave the time that SetClockDisplay put
    // there.
    sheet.RefreshClockDisplay();
    EXPECT_EQ(sheet.dateTimePage.timeText, "09:05:00");

    // Setting the flag by hand takes the place of an Apply; from here on the refresh overwrites
    // time, day and month with the computer's.
    sheet.dateTimePage.clockApplied = 1;
    sheet.RefreshClockDisplay();
    const plat::LocalTime now = plat::localTime(clock.epochSeconds());
    EXPECT_EQ(sheet.dateTimePage.timeText, plat::formatTime("%H:%M:%S", now));
    EXPECT_EQ(sheet.dateTimePage.dayText, plat::formatTime("%d", now));
    EXPECT_EQ(sheet.dateTimePage.monthText, plat::formatTime("%B", now));

    // 61000 ms is one minute and one second, so both the minutes and the seconds must change and a
    // display that stood still cannot match.
    clock.advanceTo(clock.monotonicMs() + 61000);
    sheet.RefreshClockDisplay();
    EXPECT_EQ(sheet.dateTimePage.timeText,
              plat::formatTime("%H:%M:%S", plat::localTime(clock.epochSeconds())));
}

}  // namespace
}  // namespace sessiontest
