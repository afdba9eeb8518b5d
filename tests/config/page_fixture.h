// The fixture of the page tests: virtual time, the simulated modem reached through theLink, and a
// sheet that holds the switch type page and the about page in the order of the session's sheet.
// The module's application object, which the message boxes and the sheet's keys need, exists
// already.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/about_page.h"
#include "config/switch_type_page.h"
#include "sim/in_process_modem.h"
#include "tests/link/link_fixture.h"
#include "tests/support/ui/scripted_user.h"

namespace pagetest {

inline constexpr const char* kSheetCaption = "Veltrix Server Modem Properties";
inline constexpr const char* kSwitypeTab = "Switch Type and Numbers";
inline constexpr const char* kAboutTab = "About";

class PageTest : public linktest::VirtualTimeTest {
protected:
    void SetUp() override;

    // Runs the sheet with both pages (or the about page alone) until the script closes it.
    INT_PTR runSheet(bool withSwitype = true);
    // The command lines the modem received since SetUp.
    std::vector<std::string> linesSent() { return modem.transcript().receivedLines(); }
    // Adds a step on the sheet.
    void onSheet(ui::ScriptedUser::Action action) { user.on(kSheetCaption, std::move(action)); }

    sim::InProcessModem modem{clock, {}};
    CSwitype switype;
    CAbout about;
};

}  // namespace pagetest
