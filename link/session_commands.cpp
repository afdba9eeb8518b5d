#include "link/session_commands.h"

#include <string>

#include "link/at_exchange.h"
#include "link/modem_link.h"
#include "platform/ui/end_request.h"

void PrepareSessionLink(ModemLink& link) {
    link.baudRate = 115200;
    link.byteSize = 8;
    link.parity = 0;
    link.stopBits = 0;
    link.replyTimeout = NORMAL_REPLY_TIMEOUT;
    link.paceDelay = 5;
}

bool OpenModemSession(bool closeOnFailure) {
    std::string reply;
    return Exchange("ATE0Q0V1", reply, {.closeOnFailure = closeOnFailure}) &&
           Exchange("AT+ISW?", reply, {.closeOnFailure = closeOnFailure});
}

void CloseSessionCancelled() {
    std::string reply;
    Exchange("ATE1", reply);
}

bool CloseSessionStored(bool linkDiagnostics, bool closeOnFailure) {
    std::string reply;
    if (!Exchange("ATE1&W", reply, {.closeOnFailure = closeOnFailure})) return false;
    return !linkDiagnostics || Exchange("AT&T9", reply, {.closeOnFailure = closeOnFailure});
}

void GiveEchoBackOnEnd(bool stored) {
    if (ui::endRequested() != 0 && theLink) theLink->SendBeforeClosing(stored ? "ATE1&W" : "ATE1");
}
