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

}  // namespace
