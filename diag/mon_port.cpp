/*
 * Shows the state of layer 1 and of two lines as five texts, each with a red and a green light.
 * RefreshStatus copies a query's result into the text fields, derives the lights from those same
 * fields, then has DoDataExchange carry them to the controls. The monitoring flag goes up on
 * activation and down on deactivation, on a failed query or once both lines are done.
 */
#include "diag/mon_port.h"

#include "diag/port_status.h"
#include "platform/ui/afx/data_exchange.h"
#include "res/resource_ids.h"
#include "session/my_sheet.h"
#include "session/session_flags.h"

namespace {

// Marks a refresh as running for its lifetime, whichever way it ends.
class RefreshGuard {
public:
    explicit RefreshGuard(bool& running) : running_(running) { running_ = true; }
    ~RefreshGuard() { running_ = false; }
    // A copy would clear the flag on its own destruction, while the refresh it marks is still
    // running.
    RefreshGuard(const RefreshGuard&) = delete;
    RefreshGuard& operator=(const RefreshGuard&) = delete;

private:
    bool& running_;
};

// Compares the display text exactly, so a reworded string in the query's result would leave the
// light red.
bool LineLayer3Up(const std::string& text) { return text == "Ready" || text == "EPID received"; }

}  // namespace

CMonPort::CMonPort() : CPropertyPage(IDD_MONPORT) {}

void CMonPort::RefreshStatus()
{
    if (refreshing_ || m_hWnd == nullptr || !theSheet) {
        return;
    }
    // Comes after the check above, so that a nested call returning there does not clear the outer
    // refresh's flag.
    RefreshGuard guard(refreshing_);
    const IsdnSettings& settings = theSheet->switypePage.settings;
    const PortStatusInputs inputs{settings.switchBit(), settings.pointToPoint, NoPrimaryLine, NoSecondaryLine};
    PortStatus status;
    if (!QueryPortStatus(inputs, status)) {
        monitoring = false;
        return;
    }
    layer1Text = status.layer1Text;
    line1Layer2Text = status.line1Layer2Text;
    line1Layer3Text = status.line1Layer3Text;
    line2Layer2Text = status.line2Layer2Text;
    line2Layer3Text = status.line2Layer3Text;
    // Reads the fields assigned just above, so it has to follow them.
    ShowLights();
    if (status.line1Done && status.line2Done) {
        monitoring = false;
    }
    UpdateData(FALSE);
    RedrawWindow(RDW_INVALIDATE);
}

void CMonPort::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LAYER1_STATE, layer1Text);
    DDX_Text(pDX, IDC_LINE1_LAYER2_STATE, line1Layer2Text);
    DDX_Text(pDX, IDC_LINE1_LAYER3_STATE, line1Layer3Text);
    DDX_Text(pDX, IDC_LINE2_LAYER2_STATE, line2Layer2Text);
    DDX_Text(pDX, IDC_LINE2_LAYER3_STATE, line2Layer3Text);
}

BOOL CMonPort::OnSetActive()
{
    // Raised before the refresh, which may lower it again; the other order would undo that stop.
    monitoring = true;
    RefreshStatus();
    return CPropertyPage::OnSetActive();
}

BOOL CMonPort::OnKillActive()
{
    monitoring = false;
    return CPropertyPage::OnKillActive();
}

void CMonPort::ShowLights()
{
    const bool active = layer1Text == "Active";
    ShowLight(IDC_LAYER1_RED, IDC_LAYER1_GREEN, active);
    ShowLight(IDC_LINE1_LAYER2_RED, IDC_LINE1_LAYER2_GREEN, active && line1Layer2Text == "Connection Establish");
    ShowLight(IDC_LINE1_LAYER3_RED, IDC_LINE1_LAYER3_GREEN, active && LineLayer3Up(line1Layer3Text));
    ShowLight(IDC_LINE2_LAYER2_RED, IDC_LINE2_LAYER2_GREEN, active && line2Layer2Text == "Connection Establish");
    ShowLight(IDC_LINE2_LAYER3_RED, IDC_LINE2_LAYER3_GREEN, active && LineLayer3Up(line2Layer3Text));
}

// The second argument is the style to remove, the third the one to add, so a repeated call with
// the same value changes nothing.
void CMonPort::ShowLight(int redId, int greenId, bool green)
{
    // Only the style changes here; the page is repainted as a whole afterwards.
    ::ModifyStyle(::GetDlgItem(m_hWnd, redId), green ? WS_VISIBLE : 0, green ? 0 : WS_VISIBLE);
    ::ModifyStyle(::GetDlgItem(m_hWnd, greenId), green ? 0 : WS_VISIBLE, green ? WS_VISIBLE : 0);
}
