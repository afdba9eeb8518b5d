// The tests' support at the level of the windowing layer, for the platform's tests and every
// other (tests/support builds the modem's fixtures on it):
// - reportingOptions(): a scripted user's options that turn each of its failures into a test
//   failure where it happens; end the test with EXPECT_SCRIPT_DONE(user) to check that every
//   step ran.
// - ReportingUserTest: virtual time and such a user.
#pragma once

#include <gtest/gtest.h>

#include "platform/sys/virtual_clock.h"
#include "tests/support/ui/scripted_user.h"

namespace ui::test {

inline ScriptedUser::Options reportingOptions() {
    ScriptedUser::Options options;
    options.onFailure = [](const std::string& message) { ADD_FAILURE() << message; };
    return options;
}

class ReportingUserTest : public ::testing::Test {
protected:
    plat::VirtualClock clock;
    plat::ClockScope clockScope{clock};
    ScriptedUser user{reportingOptions()};
};

}  // namespace ui::test

#define EXPECT_SCRIPT_DONE(user)                                                                   \
    EXPECT_TRUE((user).done()) << (user).pendingSteps() << " step(s) of the script did not run.\n" \
                               << ::ui::ScriptedUser::screen()
