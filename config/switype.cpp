/*
 * Routes the page's control notifications to handlers that mark the page modified. Data exchange,
 * OK, Apply and activation go straight to CPropertyPage, so this code neither fills settings from
 * the controls nor sends it to the modem.
 */
#include "config/switype.h"

#include "res/resource_ids.h"

BEGIN_MESSAGE_MAP(CSwitype, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_SWITCH_TYPE, OnSelchangeSwitchType)
    ON_EN_CHANGE(IDC_NUMBER1, OnChangeNumber1)
    ON_EN_CHANGE(IDC_NUMBER2, OnChangeNumber2)
    ON_EN_CHANGE(IDC_SPID1, OnChangeSpid1)
    ON_EN_CHANGE(IDC_SPID2, OnChangeSpid2)
    ON_BN_CLICKED(IDC_POINT_TO_POINT, OnPointToPoint)
END_MESSAGE_MAP()

CSwitype::CSwitype() : CPropertyPage(IDD_SWITYPE) {}

void CSwitype::OnSelchangeSwitchType() { SetModified(TRUE); }
void CSwitype::OnChangeNumber1() { SetModified(TRUE); }
void CSwitype::OnChangeNumber2() { SetModified(TRUE); }
void CSwitype::OnChangeSpid1() { SetModified(TRUE); }
void CSwitype::OnChangeSpid2() { SetModified(TRUE); }
// Shares the switch type handler, so a click has the same effect as a new selection.
void CSwitype::OnPointToPoint() { OnSelchangeSwitchType(); }

void CSwitype::DoDataExchange(CDataExchange* pDX) { CPropertyPage::DoDataExchange(pDX); }
void CSwitype::OnOK() { CPropertyPage::OnOK(); }
BOOL CSwitype::OnApply() { return CPropertyPage::OnApply(); }
BOOL CSwitype::OnSetActive() { return CPropertyPage::OnSetActive(); }
BOOL CSwitype::CheckSettings() { return TRUE; }
