/*
 * Maps an error code to a text through one table, hands it to the installed receiver or else to a
 * message box, then ends the session when asked. LinkErrorText and ReportLinkError both look codes
 * up with KnownCode, so receiver and box agree on the text. The receiver and the session's end are
 * kept in function-local statics: the setters replace them, and ReportLinkError and CloseSession
 * read them at each call.
 */
#include "link/link_error.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "link/modem_link.h"
#include "platform/sys/error.h"
#include "platform/ui/afx/message_box.h"
#include "platform/ui/messages.h"
#include "res/string_table.h"

namespace {

struct CodeMessage {
    std::uint32_t code;
    unsigned stringId;
};

// The codes with a text of their own; every other code is a system error of the link.
constexpr std::array<CodeMessage, 7> kCodeMessages{{
    {plat::ERROR_ACCESS_DENIED, IDS_DEVICE_ALREADY_OPEN},
    {ERR_NO_MODEM, IDS_NO_MODEM},
    {ERR_WRONG_MODEM, IDS_WRONG_MODEM},
    {ERR_BAD_RESPONSE, IDS_BAD_RESPONSE},
    {ERR_NO_RESPONSE, IDS_NO_RESPONSE},
    {ERR_LOG_OPEN, IDS_LOG_OPEN},
    {ERR_LOG_WRITE, IDS_LOG_WRITE},
}};

constexpr std::string_view kDeviceError = "Device Error.";

// Built on the first call, so a setter run during another file's static initialisation finds it
// ready.
LinkErrorReceiver& Receiver() {
    static LinkErrorReceiver receiver;
    return receiver;
}

std::function<void()>& SessionEnd() {
    static std::function<void()> end;
    return end;
}

// Null means no row: 20000003 finds IDS_NO_RESPONSE, while 6 matches nothing and falls to
// kDeviceError.
const CodeMessage* KnownCode(std::uint32_t code) {
    const auto known = std::find_if(kCodeMessages.begin(), kCodeMessages.end(),
                                    [code](const CodeMessage& row) { return row.code == code; });
    return known != kCodeMessages.end() ? &*known : nullptr;
}

}  // namespace

std::string_view LinkErrorText(std::uint32_t code) {
    if (code == 0) {
        return {};
    }
    const CodeMessage* known = KnownCode(code);
    return known != nullptr ? StringText(known->stringId) : kDeviceError;
}

void SetLinkErrorReceiver(LinkErrorReceiver receiver) { Receiver() = std::move(receiver); }

int ReportLinkError(std::uint32_t code, bool closeOnFailure) {
    if (code == 0) {
        return 0;
    }
    const CodeMessage* known = KnownCode(code);
    if (Receiver()) {
        Receiver()(code, LinkErrorText(code));
    } else if (known != nullptr) {
        AfxMessageBox(known->stringId, MB_OK | MB_ICONEXCLAMATION);
    } else {
        AfxMessageBox(kDeviceError, MB_OK | MB_ICONSTOP);
    }
    if (closeOnFailure) {
        CloseSession();
    }
    return 1;
}

void CloseSession() {
    if (theLink) {
        theLink->ClosePort();
    }
    // Runs while theLink still exists with its port closed, and again on a repeated call, when
    // theLink is null.
    if (SessionEnd()) {
        SessionEnd()();
    }
    theLink.reset();
}

void SetSessionEnd(std::function<void()> end) { SessionEnd() = std::move(end); }
