/*
 * Attaches the simulated modem and opens the link to it before each page test, and builds a new
 * sheet around the fixture's pages for each run.
 */
#include "tests/config/page_fixture.h"

#include "link/modem_link.h"
#include "platform/ui/afx/property_sheet.h"

namespace pagetest {

namespace {
constexpr const char* kPortName = "VXSIM";
}

void PageTest::SetUp() {
    modem.attach(kPortName);
    ASSERT_EQ(CreateLink().OpenPort(kPortName), 0u);
}

INT_PTR PageTest::runSheet(bool withSwitype) {
    CPropertySheet sheet(kSheetCaption);
    if (withSwitype) sheet.AddPage(&switype);
    sheet.AddPage(&about);
    return sheet.DoModal();
}

}  // namespace pagetest
