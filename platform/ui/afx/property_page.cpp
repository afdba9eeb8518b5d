/*
 * Supplies a page's default reactions: the sheet's notifications become data exchange through
 * UpdateData, and a change of the modified mark is passed on to the sheet.
 */
#include "platform/ui/afx/property_page.h"

#include "platform/ui/afx/property_sheet.h"

CPropertyPage::CPropertyPage(UINT templateId) : CDialog(templateId) {}

void CPropertyPage::SetModified(BOOL changed) {
    m_bModified = changed;
    // A page not yet added to a sheet only keeps the mark.
    if (m_pSheet != nullptr) m_pSheet->UpdateApplyButton();
}

BOOL CPropertyPage::OnSetActive() {
    if (m_bFirstSetActive) {
        m_bFirstSetActive = FALSE;
    } else {
        UpdateData(FALSE);
    }
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::PreTranslateMessage(MSG* msg) {
    (void)msg;
    return FALSE;
}
