#include "platform/ui/end_signals.h"

#include <csignal>
#include <iterator>

#include "platform/ui/end_request.h"

namespace ui {
namespace {

constexpr int kEndSignals[] = {SIGHUP, SIGINT, SIGTERM};
struct sigaction previous[std::size(kEndSignals)];

void OnEndSignal(int signal) {
    if (endRequested() == 0) {
        requestEnd(signal);
        return;
    }
    // Another signal than the first is the same request told twice: the web console's bridge
    // hangs up a terminal run's terminal and sends SIGTERM at once when its page goes away.
    if (signal != endRequested()) return;
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
        if (kEndSignals[i] != signal) continue;
        ::sigaction(signal, &previous[i], nullptr);
        ::raise(signal);
    }
}

}  // namespace

void requestEndOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    ::sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
        ::sigaction(kEndSignals[i], &action, &previous[i]);
    }
}

// The shells' convention: SIGINT, 2, gives 130.
int endSignalStatus(int signal) { return 128 + signal; }

}  // namespace ui
