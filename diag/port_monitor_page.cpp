/*
 * Fills the page from one decoded PortStatus. RefreshStatus gathers the query's inputs, copies the
 * returned texts into the fields and passes the whole status to ShowLights, so the lights depend
 * on the up flags and not on the wording. The monitoring flag is lowered here when a query fails
 * or both lines are done, but RefreshStatus itself does not test it.
 */
#include "diag/port_monitor_page.h"

#include "config/isdn_settings.h"
#include "diag/port_status.h"
#include "platform/ui/afx/data_exchange.h"
#include "res/resource_ids.h"
#include "status/session_flags.h"

namespace {

// Marks a refresh as running for its lifetime, whichever way it ends.
class RefreshGuard {
public:
    explicit RefreshGuard(bool& running) : running_(running) { running_ = true; }
    ~RefreshGuard() { running_ = false; }
    // The guard holds a reference to the page's flag, so a second guard made by copying would
    // reset it too early.
    RefreshGuard(const RefreshGuard&) = delete;
    RefreshGuard& operator=(const RefreshGuard&) = delete;

private:
    bool& running_;
};

}  // namespace

CMonPort::CMonPort() : CPropertyPage(IDD_MONPORT) {}

void CMonPort::RefreshStatus() {
    const IsdnSettings* settings = switchSettings != nullptr ? switchSettings() : nullptr;
    if (refreshing_ || m_hWnd == nullptr || settings == nullptr) {
        return;
    }
    // From here every return resets the flag; the early return above must not, since it may belong
    // to a refresh still running.
    RefreshGuard guard(refreshing_);
    // The settings are copied by value before the query, so the pointer is not used once the
    // exchange has begun.
    const PortStatusInputs inputs{settings->switchBit(), settings->pointToPoint, NoPrimaryLine,
                                  NoSecondaryLine};
    PortStatus status;
    if (!QueryPortStatus(inputs, status)) {
        monitoring = false;
        return;
    }
    layer1Text = status.layer1.text;
    line1Layer2Text = status.line1.layer2.text;
    line1Layer3Text = status.line1.layer3.text;
    line2Layer2Text = status.line2.layer2.text;
    line2Layer3Text = status.line2.layer3.text;
    ShowLights(status);
    if (status.line1.done && status.line2.done) {
        monitoring = false;
    }
    // FALSE moves the fields to the edits; TRUE would overwrite the new texts with what the edits
    // still show.
    UpdateData(FALSE);
    RedrawWindow(RDW_INVALIDATE);
}

void CMonPort::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LAYER1_STATE, layer1Text);
    DDX_Text(pDX, IDC_LINE1_LAYER2_STATE, line1Layer2Text);
    DDX_Text(pDX, IDC_LINE1_LAYER3_STATE, line1Layer3Text);
    DDX_Text(pDX, IDC_LINE2_LAYER2_STATE, line2Layer2Text);
    DDX_Text(pDX, IDC_LINE2_LAYER3_STATE, line2Layer3Text);
}

BOOL CMonPort::OnSetActive() {
    // Has to precede the refresh, which lowers the flag again if the query fails or both lines are
    // done.
    monitoring = true;
    RefreshStatus();
    return CPropertyPage::OnSetActive();
}

BOOL CMonPort::OnKillActive() {
    monitoring = false;
    return CPropertyPage::OnKillActive();
}

// The up flags already take layer 1 into account, so no further test is needed: with layer 1 down,
// all five lights are red.
void CMonPort::ShowLights(const PortStatus& status) {
    ShowLight(IDC_LAYER1_RED, IDC_LAYER1_GREEN, status.layer1.up);
    ShowLight(IDC_LINE1_LAYER2_RED, IDC_LINE1_LAYER2_GREEN, status.line1.layer2.up);
    ShowLight(IDC_LINE1_LAYER3_RED, IDC_LINE1_LAYER3_GREEN, status.line1.layer3.up);
    ShowLight(IDC_LINE2_LAYER2_RED, IDC_LINE2_LAYER2_GREEN, status.line2.layer2.up);
    ShowLight(IDC_LINE2_LAYER3_RED, IDC_LINE2_LAYER3_GREEN, status.line2.layer3.up);
}

void CMonPort::ShowLight(int redId, int greenId, bool green) {
    // Only the style changes here; the page is repainted as a whole afterwards.
    ::ModifyStyle(::GetDlgItem(m_hWnd, redId), green ? WS_VISIBLE : 0, green ? 0 : WS_VISIBLE);
    ::ModifyStyle(::GetDlgItem(m_hWnd, greenId), green ? 0 : WS_VISIBLE, green ? WS_VISIBLE : 0);
}
