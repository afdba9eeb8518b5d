// Fixtures of the link's tests.
//
// VirtualTimeTest: virtual time and a scripted user who answers the message boxes the test
// expects (a box beyond those, or one expected and never shown, fails the test).
// LinkTest: in addition a scripted modem on port "VXMODEM", opened by a fresh theLink with the
// session's settings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/ui/scripted_user.h"
#include "tests/session/scripted_modem.h"

namespace linktest {

inline constexpr const char* kPortName = "VXMODEM";

struct ShownBox {
    std::string text;
    int icon = 0;
};

class VirtualTimeTest : public ::testing::Test {
protected:
    void TearDown() override;

    // The next n message boxes are read into boxes and closed with OK.
    void expectMessageBoxes(int n);

    plat::VirtualClock clock;
    plat::ClockScope clockScope{clock};
    ui::ScriptedUser user{ui::ScriptedUser::Options{
        .onFailure = [](const std::string& what) { ADD_FAILURE() << what; }}};
    std::vector<ShownBox> boxes;
};

class LinkTest : public VirtualTimeTest {
protected:
    void SetUp() override;

    ScriptedModem modem{clock, kPortName};
};

}  // namespace linktest
