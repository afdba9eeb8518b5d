#include "diag/test_call.h"

#include "link/at_exchange.h"
#include "link/modem_link.h"
#include "platform/ui/afx/wait_cursor.h"

namespace {

bool Send(const std::string& command, const char* expected) {
    std::string reply;
    return SendAtCommand(command, expected, reply, 0, false) == 1;
}

// The dial gets its long wait; the normal one is back the moment the exchange returns, so that
// a failed dial leaves no 50-second time-out behind.
bool Dial(const std::string& potsNumber) {
    theLink->replyTimeout = DIAL_REPLY_TIMEOUT;
    const bool connected = Send("ATD" + potsNumber, "CONNECT");
    theLink->replyTimeout = NORMAL_REPLY_TIMEOUT;
    return connected;
}

}  // namespace

bool PlaceTestCall(const std::string& potsNumber, bool linkDiagnostics) {
    if (!theLink) return false;
    if (linkDiagnostics && !Send("AT&T9", "OK")) return false;
    return Send("AT+ISP=0", "OK") && Dial(potsNumber) && Send("+++", "OK") && Send("ATH", "OK");
}

bool RunTestCall(const std::string& potsNumber, bool linkDiagnostics) {
    if (!theLink) return false;
    CWaitCursor busy;
    return PlaceTestCall(potsNumber, linkDiagnostics);
}
