#include "tests/support/end_when_received.h"

#include "platform/ui/end_request.h"

namespace vxtest {

namespace {

// One look at the lines received; not yet there, it looks again a millisecond later.
struct Look {
    plat::VirtualClock* clock;
    sim::InProcessModem* modem;
    std::string command;
    int signal;
    std::size_t before;
    std::uint64_t until;

    void operator()() const {
        const std::vector<std::string> lines = modem->transcript().receivedLines();
        for (std::size_t i = before; i < lines.size(); ++i) {
            // After a memory display, the space that ended it opens the line.
            if (lines[i] == command || lines[i] == " " + command) {
                ui::requestEnd(signal);
                return;
            }
        }
        if (clock->monotonicMs() < until) clock->schedule(clock->monotonicMs() + 1, *this);
    }
};

}  // namespace

void EndWhenReceived(plat::VirtualClock& clock, sim::InProcessModem& modem,
                     const std::string& command, int signal) {
    const Look look{&clock,
                    &modem,
                    command,
                    signal,
                    modem.transcript().receivedLines().size(),
                    clock.monotonicMs() + 60000};
    clock.schedule(clock.monotonicMs() + 1, look);
}

}  // namespace vxtest
