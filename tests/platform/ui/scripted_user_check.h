// Turns a scripted user's failures into test failures: construct the user with
// ui::test::reportingOptions() to see each failure where it happens, and end the test with
// EXPECT_SCRIPT_DONE(user) to check that every step ran.
#pragma once

#include <gtest/gtest.h>

#include "platform/ui/scripted_user.h"

namespace ui::test {

inline ScriptedUser::Options reportingOptions() {
    ScriptedUser::Options options;
    options.onFailure = [](const std::string& message) { ADD_FAILURE() << message; };
    return options;
}

}  // namespace ui::test

#define EXPECT_SCRIPT_DONE(user)                                                                  \
    EXPECT_TRUE((user).done()) << (user).pendingSteps() << " step(s) of the script did not run.\n" \
                               << ::ui::ScriptedUser::screen()
