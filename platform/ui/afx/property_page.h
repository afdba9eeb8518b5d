// CPropertyPage: one page of a property sheet, made from its dialog template.
//
// The page's window is a child dialog of the sheet, created when the page is first shown; the
// template's caption is the page's tab caption. The sheet drives the page through the
// notifications below (see property_sheet.h for when each comes). SetModified marks the page
// as having unapplied changes; the sheet's Apply button is enabled while any page is marked.
#pragma once

#include "platform/ui/afx/dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId);

    // Attributes
    BOOL IsModified() const { return m_bModified; }
    // The sheet the page was added to, null before AddPage.
    CPropertySheet* GetSheet() const { return m_pSheet; }

    // Operations
    void SetModified(BOOL changed = TRUE);

    // Overridables
    // The page comes to the front; nonzero accepts, zero sends the sheet back to the page it
    // came from. The base puts the fields into the controls, except on the first activation,
    // right after OnInitDialog did so.
    virtual BOOL OnSetActive();
    // The page is about to be left (another tab, OK, Apply); nonzero lets it go, zero keeps it
    // in front. The base reads the controls into the fields and refuses when a check fails.
    virtual BOOL OnKillActive();
    // OK or Apply, for every page that has been shown; nonzero accepts, zero keeps the sheet
    // open with this page in front. The base runs OnOK and accepts.
    virtual BOOL OnApply();
    // The page's part of OK, run by the base OnApply. The base does nothing.
    void OnOK() override;
    // The page's part of Cancel, run by the base OnReset. The base does nothing.
    void OnCancel() override;
    // The sheet is cancelled, for every page that has been shown. The base runs OnCancel.
    virtual void OnReset();

    // The keys of a page belong to its sheet (page changes, the sheet's buttons).
    BOOL PreTranslateMessage(MSG* msg) override;

    // Implementation
private:
    friend class CPropertySheet;
    CPropertySheet* m_pSheet = nullptr;
    BOOL m_bFirstSetActive = TRUE;
    BOOL m_bModified = FALSE;
};
