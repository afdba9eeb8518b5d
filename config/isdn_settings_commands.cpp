#include "config/isdn_settings_commands.h"

#include <array>

#include "link/at_exchange.h"
#include "link/link_error.h"
#include "link/modem_link.h"

namespace {

constexpr std::uint8_t kNormalReplyTimeout = 5;
constexpr std::uint8_t kIzReplyTimeout = 30;

// One write-back exchange: "OK" expected, no continuation, the session kept open on failure.
bool SendWriteCommand(const std::string& command) {
    std::string reply;
    return SendAtCommand(command, "OK", reply, 0, false) == 1;
}

}  // namespace

std::optional<IsdnSettingsReply> ReadIsdnSettingsReply(bool closeOnFailure) {
    std::string reply;
    if (SendAtCommand("AT&V", "OK", reply, 0, closeOnFailure) == 0) {
        return std::nullopt;
    }
    std::optional<IsdnSettingsReply> settings = ParseIsdnSettingsReply(reply);
    if (!settings) {
        ReportLinkError(ERR_BAD_RESPONSE, closeOnFailure);
    }
    return settings;
}

int WriteIsdnSettings(const IsdnSettings& record) {
    const std::array<std::string, 6> commands{
        "AT+ISW=" + std::to_string(record.switchBit()),
        "AT&Z4=" + record.number1,
        "AT&Z5=" + record.spid1,
        "AT&Z6=" + record.number2,
        "AT&Z7=" + record.spid2,
        "AT&W",
    };
    for (const std::string& command : commands) {
        if (!SendWriteCommand(command)) {
            return 0;
        }
    }
    return 1;
}

void SendIzCommand() {
    if (!theLink) {
        return;
    }
    theLink->replyTimeout = kIzReplyTimeout;
    SendWriteCommand("AT+IZ=0");
    // The failure path keeps the link (no closing), so it is still there to reset.
    theLink->replyTimeout = kNormalReplyTimeout;
}
