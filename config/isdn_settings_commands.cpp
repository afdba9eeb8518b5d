#include "config/isdn_settings_commands.h"

#include <array>

#include "session/at_exchange.h"
#include "session/modem_link.h"

namespace {

constexpr std::uint8_t kNormalReplyTimeout = 5;
constexpr std::uint8_t kIzReplyTimeout = 30;

// One write-back exchange: "OK" expected, no continuation, the session kept open on failure.
bool SendWriteCommand(const std::string& command)
{
    std::string reply;
    return SendAtCommand(command, "OK", reply, 0, false) == 1;
}

}  // namespace

int WriteIsdnSettings(std::uint32_t switchBit, const std::string& number1,
                      const std::string& spid1, const std::string& number2,
                      const std::string& spid2)
{
    const std::array<std::string, 6> commands{
        "AT+ISW=" + std::to_string(switchBit),
        "AT&Z4=" + number1,
        "AT&Z5=" + spid1,
        "AT&Z6=" + number2,
        "AT&Z7=" + spid2,
        "AT&W",
    };
    for (const std::string& command : commands) {
        if (!SendWriteCommand(command)) {
            return 0;
        }
    }
    return 1;
}

void SendIzCommand()
{
    if (!theLink) {
        return;
    }
    theLink->replyTimeout = kIzReplyTimeout;
    SendWriteCommand("AT+IZ=0");
    // The failure path keeps the link (no closing), so it is still there to reset.
    theLink->replyTimeout = kNormalReplyTimeout;
}
