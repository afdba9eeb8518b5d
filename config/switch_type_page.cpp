#include "config/switch_type_page.h"

#include "config/isdn_settings_commands.h"
#include "config/modem_text.h"
#include "platform/ui/afx/data_exchange.h"
#include "platform/ui/afx/message_box.h"
#include "platform/ui/end_request.h"
#include "res/resource_ids.h"
#include "res/string_table.h"

namespace {

// The list has no selection (a reported code beyond the eight types): there is no valid code to
// send.
constexpr const char* NO_SWITCH_TYPE_TEXT = " Choose a switch protocol type before applying. ";

// One edit with its limit. A text longer than the limit can only have come from the modem: it
// is kept as long as it is the modem's value, and once the user changes it the limit holds.
void DDX_LimitedText(CDataExchange* pDX, int id, std::string& value, const std::string& fromModem) {
    DDX_Text(pDX, id, value);
    if (!pDX->m_bSaveAndValidate || value != fromModem) DDV_MaxChars(pDX, value, MAX_FIELD_CHARS);
}

}  // namespace

BEGIN_MESSAGE_MAP(CSwitype, CPropertyPage)
ON_CBN_SELCHANGE(IDC_SWITCH_TYPE, OnSelchangeSwitchType)
ON_EN_CHANGE(IDC_NUMBER1, OnChangeNumber1)
ON_EN_CHANGE(IDC_NUMBER2, OnChangeNumber2)
ON_EN_CHANGE(IDC_SPID1, OnChangeSpid1)
ON_EN_CHANGE(IDC_SPID2, OnChangeSpid2)
ON_BN_CLICKED(IDC_POINT_TO_POINT, OnPointToPoint)
END_MESSAGE_MAP()

CSwitype::CSwitype() : CPropertyPage(IDD_SWITYPE) {}

void CSwitype::OnSelchangeSwitchType() {
    SetModified(TRUE);
    // A refused read has told the user; the fields then go back into the controls as they are.
    UpdateData(TRUE);

    const SettingsFields use = FieldsInUse(settings);
    ClearUnusedFields(settings);

    const struct {
        int id;
        bool shown;
    } layout[] = {
        {IDC_SPID1, use.spids},
        {IDC_SPID2, use.spids},
        {IDC_NUMBER2, use.number2},
        {IDC_SPID1_BLANK, !use.spids},
        {IDC_SPID2_BLANK, !use.spids},
        {IDC_NUMBER2_BLANK, !use.number2},
        {IDC_POINT_TO_POINT, use.pointToPoint},
    };
    // Only the styles change here; the one repaint below draws them all.
    for (const auto& control : layout) {
        if (CWnd* wnd = GetDlgItem(control.id)) {
            wnd->ModifyStyle(control.shown ? 0 : WS_VISIBLE, control.shown ? WS_VISIBLE : 0);
        }
    }

    UpdateData(FALSE);
    Invalidate(TRUE);
}

void CSwitype::OnChangeNumber1() { SetModified(TRUE); }

void CSwitype::OnChangeNumber2() { SetModified(TRUE); }

void CSwitype::OnChangeSpid1() { SetModified(TRUE); }

void CSwitype::OnChangeSpid2() { SetModified(TRUE); }

void CSwitype::OnPointToPoint() { OnSelchangeSwitchType(); }

void CSwitype::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    // The first load shows the record as it was read from the modem.
    if (!pDX->m_bSaveAndValidate && !fromModemTaken_) {
        fromModem_ = settings;
        fromModemTaken_ = true;
    }
    DDX_LimitedText(pDX, IDC_NUMBER1, settings.number1, fromModem_.number1);
    DDV_ModemText(pDX, "#1", settings.number1);
    DDX_LimitedText(pDX, IDC_NUMBER2, settings.number2, fromModem_.number2);
    DDV_ModemText(pDX, "#2", settings.number2);
    DDX_LimitedText(pDX, IDC_SPID1, settings.spid1, fromModem_.spid1);
    DDV_ModemText(pDX, "SPID1", settings.spid1);
    DDX_LimitedText(pDX, IDC_SPID2, settings.spid2, fromModem_.spid2);
    DDV_ModemText(pDX, "SPID2", settings.spid2);
    DDX_CBIndex(pDX, IDC_SWITCH_TYPE, settings.switchIndex);
    DDX_Check(pDX, IDC_POINT_TO_POINT, settings.pointToPoint);
}

void CSwitype::OnOK() {
    if (!CheckSettings()) return;
    CPropertyPage::OnOK();
}

BOOL CSwitype::OnApply() {
    if (!CheckSettings()) return FALSE;
    SetModified(FALSE);
    {
        // Once begun, the write-back goes on to its end; a signal meanwhile ends the program
        // after it.
        const ui::EndDeferral storing;
        if (WriteIsdnSettings(settings) != 0) storedWithEchoOff_ = true;
        // Sent whatever the writes achieved; their failures have been shown.
        SendIzCommand();
    }
    CPropertyPage::OnApply();
    return TRUE;
}

BOOL CSwitype::OnSetActive() {
    const BOOL accepted = CPropertyPage::OnSetActive();
    OnSelchangeSwitchType();
    SetModified(FALSE);
    return accepted;
}

BOOL CSwitype::CheckSettings() {
    switch (CheckIsdnSettings(settings)) {
        case SettingsCheck::NoSwitchType:
            AfxMessageBox(NO_SWITCH_TYPE_TEXT, MB_OK | MB_ICONEXCLAMATION);
            GotoDlgCtrl(GetDlgItem(IDC_SWITCH_TYPE));
            return FALSE;
        case SettingsCheck::SpidMissing:
            AfxMessageBox(IDS_SPIDS_MANDATORY, MB_OK | MB_ICONEXCLAMATION);
            GotoDlgCtrl(GetDlgItem(IDC_SPID1));
            return FALSE;
        case SettingsCheck::Accepted:
            break;
    }
    return TRUE;
}
