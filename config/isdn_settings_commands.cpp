/*
 * Carries the ISDN settings between program and modem as AT commands sent through Exchange. A read
 * gives parsed values that SetIsdnSettings can take into a record; a write starts from the record.
 */
#include "config/isdn_settings_commands.h"

#include <array>

#include "link/at_exchange.h"
#include "link/link_error.h"
#include "link/modem_link.h"
#include "link/reply_timeout_scope.h"

namespace {

constexpr std::uint8_t kIzReplyTimeout = 30;

}  // namespace

std::optional<IsdnSettingsReply> ReadIsdnSettingsReply(bool closeOnFailure) {
    std::string reply;
    if (!Exchange("AT&V", reply, {.closeOnFailure = closeOnFailure})) {
        return std::nullopt;
    }
    std::optional<IsdnSettingsReply> settings = ParseIsdnSettingsReply(reply);
    if (!settings) {
        // The exchange itself succeeded, so this failure has not been reported yet.
        ReportLinkError(ERR_BAD_RESPONSE, closeOnFailure);
    }
    return settings;
}

int WriteIsdnSettings(const IsdnSettings& record) {
    // AT&W stays last because it stores what the commands before it set. A switchIndex of 5 goes
    // out as AT+ISW=32.
    const std::array<std::string, 6> commands{
        "AT+ISW=" + std::to_string(record.switchBit()),
        "AT&Z4=" + record.number1,
        "AT&Z5=" + record.spid1,
        "AT&Z6=" + record.number2,
        "AT&Z7=" + record.spid2,
        "AT&W",
    };
    std::string reply;
    for (const std::string& command : commands) {
        if (!Exchange(command, reply)) {
            return 0;
        }
    }
    return 1;
}

void SendIzCommand() {
    if (!theLink) {
        return;
    }
    // Named so that the longer wait lasts until return; an unnamed temporary would end before the
    // exchange.
    const ReplyTimeoutScope longWait(kIzReplyTimeout);
    std::string reply;
    Exchange("AT+IZ=0", reply);
}
