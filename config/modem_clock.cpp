/*
 * Sets and reads the modem's clock one field per AT exchange, each direction walking a small table
 * in order. Both stop at the first failed exchange, which can leave new fields beside old ones in
 * the modem or in the caller's reading.
 */
#include "config/modem_clock.h"

#include <string>

#include "config/clock_field.h"
#include "link/at_exchange.h"
#include "platform/sys/clock.h"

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
    // At 09:05 on 3 December the loop sends AT+IN=05, AT+IH=09, AT+ID=03 and AT+IM=12.
    const plat::LocalTime now = plat::localTime(plat::clock().epochSeconds());
    for (const ClockCommand& command : kClockCommands) {
        std::string reply;
        if (!Exchange(command.prefix + plat::formatTime(command.format, now), reply)) {
            return 0;
        }
    }
    return 1;
}

bool ReadModemClock(ModemClockReading& reading, bool closeOnFailure) {
    // Pairs each query with the member of reading that receives its parsed reply.
    const struct {
        const char* query;
        std::string* field;
    } fields[] = {
        {"AT+IH?", &reading.hour},
        {"AT+IN?", &reading.minute},
        {"AT+ID?", &reading.day},
        {"AT+IM?", &reading.month},
    };
    for (const auto& field : fields) {
        std::string reply;
        if (!Exchange(field.query, reply, {.closeOnFailure = closeOnFailure})) {
            return false;
        }
        *field.field = ParseClockField(reply);
    }
    return true;
}
