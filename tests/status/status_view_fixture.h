// The fixture of the status views' tests: virtual time, the simulated modem on port "VXSTATUS"
// opened by a fresh theLink with its echo switched off (as the session leaves it), the
// application object for the wait cursor, a list box, and a scripted user who closes the
// message boxes a test expects (a box beyond those is a failure).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/ui/afx/win_app.h"
#include "platform/ui/scripted_user.h"
#include "sim/in_process_modem.h"

namespace statustest {

struct ShownBox {
    std::string text;
    bool busyCursor = false;  // whether the wait cursor showed while the box was open
};

class StatusViewTest : public ::testing::Test {
protected:
    explicit StatusViewTest(sim::DeviceConfig config = {});
    void SetUp() override;
    void TearDown() override;

    // Freezes the device's status memory and puts bytes at address of the bank.
    void writeMemory(std::uint16_t address, int bank, const std::vector<std::uint8_t>& bytes);
    // The device stops answering; the next exchange fails and the user closes its message box.
    void failNextExchange();
    // The command lines the device received since SetUp or the previous call, continuation CRs
    // as empty lines; the space that ended a memory display, which the device sees in front of
    // the next line, is left out.
    std::vector<std::string> takeCommandsSent();
    std::vector<std::string> listRows() const;
    // A list fill whose exchange failed (failNextExchange) after the list held one row "kept":
    // the row alone, the tab stop set, the exchange's one message shown under the wait cursor,
    // and the cursor gone again.
    void expectFailedListFill();
    std::vector<int> listTabStops() const;

    plat::VirtualClock clock;
    plat::ClockScope clockScope{clock};
    ui::ScriptedUser user{ui::ScriptedUser::Options{
        .onFailure = [](const std::string& what) { ADD_FAILURE() << what; }}};
    sim::InProcessModem modem;
    std::optional<CWinApp> app;  // unless the module brings its own
    HWND listBox = nullptr;
    std::vector<ShownBox> boxes;

private:
    std::size_t commandsTaken_ = 0;
};

}  // namespace statustest
