// VirtualTimeTest: virtual time and a scripted user who answers the message boxes the test
// expects (a box beyond those, or one expected and never shown, fails the test). TearDown closes
// the session, so no link or sheet outlives a test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/ui/scripted_user_check.h"

namespace vxtest {

struct ShownBox {
    std::string text;
    int icon = 0;
    bool busyCursor = false;  // whether the wait cursor showed while the box was open
};

class VirtualTimeTest : public ui::test::ReportingUserTest {
protected:
    void TearDown() override;

    // The next n message boxes are read into boxes and closed with OK.
    void expectMessageBoxes(int n);

    std::vector<ShownBox> boxes;
};

}  // namespace vxtest
