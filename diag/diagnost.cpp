/*
 * Ties the page's controls to its members through one exchange that serves both loading and
 * saving.
 */
#include "diag/diagnost.h"

#include "platform/ui/afx/data_exchange.h"
#include "res/resource_ids.h"

CDiagnost::CDiagnost() : CPropertyPage(IDD_DIAGNOST) {}

void CDiagnost::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS, progressBar);
    DDX_Text(pDX, IDC_TEST_STATUS, statusText);
    DDX_Check(pDX, IDC_LINK_DIAGNOSTICS, linkDiagnostics);
    DDX_Text(pDX, IDC_POTS_NUMBER, potsNumber);
    // Follows its DDX_Text directly, since MFC validation applies to the control exchanged last.
    DDV_MaxChars(pDX, potsNumber, POTS_NUMBER_MAX_CHARS);
}
