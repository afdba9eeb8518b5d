#include "platform/ui/end_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "platform/ui/end_request.h"

namespace {

// Each case runs in a child of its own: the handlers and the request are the process's.
TEST(EndSignalsDeathTest, TheFirstSignalAsksToEndASecondEndsTheProgram) {
    for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(
            {
                ui::requestEndOnSignals();
                std::raise(signal);
                std::exit(ui::endRequested() == signal ? ui::endSignalStatus(signal) : 1);
            },
            testing::ExitedWithCode(128 + signal), "");
        EXPECT_EXIT(
            {
                ui::requestEndOnSignals();
                std::raise(signal);
                std::raise(signal);  // the program did not get to end
                std::exit(0);
            },
            testing::KilledBySignal(signal), "");
    }
}

// A page of the web console that goes away from a run on a terminal: the terminal hangs up and
// the bridge sends SIGTERM, in either order. One request: the program still ends as asked.
TEST(EndSignalsDeathTest, AHangUpWithATerminationIsOneRequest) {
    const int pairs[][2] = {{SIGHUP, SIGTERM}, {SIGTERM, SIGHUP}, {SIGINT, SIGHUP}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair[0]);
        EXPECT_EXIT(
            {
                ui::requestEndOnSignals();
                std::raise(pair[0]);
                std::raise(pair[1]);
                std::exit(ui::endRequested() == pair[0] ? ui::endSignalStatus(pair[0]) : 1);
            },
            testing::ExitedWithCode(128 + pair[0]), "");
    }
}

}  // namespace
