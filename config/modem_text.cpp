/*
 * Text is scanned byte by byte up to its first fault, whose wording the dialog check joins to the
 * field's name.
 */
#include "config/modem_text.h"

#include "platform/ui/afx/data_exchange.h"
#include "platform/ui/afx/message_box.h"

std::string ModemTextFault(std::string_view text) {
    for (const char c : text) {
        // Without the cast, 0xE9 in a signed char is negative and would be reported as a control
        // character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return "takes no control characters";
        if (byte > 0x7f) return "takes ASCII characters only";
        if (c == ';') return "takes no ';': the modem reads what follows it as a command";
    }
    return {};
}

void DDV_ModemText(CDataExchange* pDX, std::string_view name, const std::string& value) {
    // Loading the controls skips the check.
    if (!pDX->m_bSaveAndValidate) return;
    const std::string fault = ModemTextFault(value);
    if (fault.empty()) return;
    AfxMessageBox(std::string(name) + " " + fault + ".", MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}
