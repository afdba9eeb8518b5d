/*
 * Gives each session test a host window and, on request, a simulated modem, and turns the user's
 * steps into entries of the scripted user's list. TearDown checks that the session left no sheet,
 * timer or open port behind, and only then destroys the window and the modem.
 */
#include "tests/session/session_fixture.h"

#include <algorithm>

#include "platform/ui/message_queue.h"
#include "res/resource_ids.h"
#include "session/my_sheet.h"
#include "session/session_timers.h"
#include "tests/support/modem_fixture.h"

namespace sessiontest {

void SessionTest::SetUp() {
    host = ::CreateWindow(WC_DIALOG, "Host", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 120, 60,
                          nullptr, 0);
}

void SessionTest::TearDown() {
    linktest::VirtualTimeTest::TearDown();
    EXPECT_EQ(theSheet, nullptr) << "the sheet outlived the session";
    // KillTimer succeeds only for a timer that exists, so a success here is the failure. The check
    // needs the host window, which is why it comes before DestroyWindow.
    EXPECT_FALSE(::KillTimer(host, IDT_CLOCK)) << "the clock timer outlived the session";
    EXPECT_FALSE(::KillTimer(host, IDT_PORTMON)) << "the port monitor timer outlived the session";
    // Null in tests that never call startModem, such as those that use a scripted device instead.
    if (modem) {
        EXPECT_FALSE(modem->isOpen()) << "the port outlived the session";
    }
    ::DestroyWindow(host);
    modem.reset();
}

void SessionTest::startModem(sim::DeviceConfig config) {
    // A modem from an earlier call is destroyed by this assignment, before the new one attaches
    // under the same port name.
    modem = std::make_unique<sim::InProcessModem>(clock, config);
    modem->attach(kSimPort);
    registry.install({{"0000", "Veltrix Server Modem", kSimPort}});
}

void SessionTest::pickModem() {
    user.onDialog(IDD_SELMODEM, [](ui::DialogView& dialog) { dialog.click(IDOK); });
}

void SessionTest::onSheet(ui::ScriptedUser::Action action) {
    user.on(kSheetCaption, std::move(action));
}

void SessionTest::closeSheet(int button) {
    onSheet([button](ui::DialogView& sheet) { sheet.click(button); });
}

std::vector<std::string> SessionTest::commandsSent() const {
    std::vector<std::string> lines =
        vxtest::WithoutDisplayEnds(modem->transcript().receivedLines());
    std::erase(lines, std::string());
    return lines;
}

int SessionTest::count(const std::string& command) const {
    const std::vector<std::string> lines = commandsSent();
    return static_cast<int>(std::count(lines.begin(), lines.end(), command));
}

}  // namespace sessiontest
