#include "diag/test_call.h"

#include "link/at_exchange.h"
#include "link/modem_link.h"
#include "link/reply_timeout_scope.h"
#include "platform/ui/afx/wait_cursor.h"

namespace {

// The dial gets its long wait, for this one exchange only: a failed dial leaves no 50-second
// time-out behind.
bool Dial(const std::string& potsNumber, std::string& reply) {
    const ReplyTimeoutScope longWait(DIAL_REPLY_TIMEOUT);
    return Exchange("ATD" + potsNumber, reply, {.expected = "CONNECT"});
}

}  // namespace

bool PlaceTestCall(const std::string& potsNumber, bool linkDiagnostics) {
    if (!theLink) return false;
    std::string reply;
    if (linkDiagnostics && !Exchange("AT&T9", reply)) return false;
    return Exchange("AT+ISP=0", reply) && Dial(potsNumber, reply) && Exchange("+++", reply) &&
           Exchange("ATH", reply);
}

bool RunTestCall(const std::string& potsNumber, bool linkDiagnostics) {
    if (!theLink) return false;
    CWaitCursor busy;
    return PlaceTestCall(potsNumber, linkDiagnostics);
}
