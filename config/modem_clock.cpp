#include "config/modem_clock.h"

#include <string>

#include "platform/sys/clock.h"
#include "session/at_exchange.h"

namespace {

struct ClockCommand {
    const char* prefix;
    const char* format;
};

// Minute first: the order the modem's clock is set in.
constexpr ClockCommand kClockCommands[] = {
    {"AT+IN=", "%M"},
    {"AT+IH=", "%H"},
    {"AT+ID=", "%d"},
    {"AT+IM=", "%m"},
};

}  // namespace

int SetModemClock() {
    const plat::LocalTime now = plat::localTime(plat::clock().epochSeconds());
    for (const ClockCommand& command : kClockCommands) {
        std::string reply;
        if (SendAtCommand(command.prefix + plat::formatTime(command.format, now), "OK", reply, 0,
                          false) == 0) {
            return 0;
        }
    }
    return 1;
}
