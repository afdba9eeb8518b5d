// VirtualTimeTest: virtual time and a scripted user who answers the message boxes the test
// expects (a box beyond those, or one expected and never shown, fails the test). TearDown closes
// the session, so no link or sheet outlives a test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/ui/scripted_user.h"

namespace vxtest {

struct ShownBox {
    std::string text;
    int icon = 0;
    bool busyCursor = false;  // whether the wait cursor showed while the box was open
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

}  // namespace vxtest
