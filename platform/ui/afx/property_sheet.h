// CPropertySheet: a modal tabbed dialog holding property pages, with OK, Cancel and Apply.
//
// The rules, as in the standard property sheets:
// - Pages are added in order (AddPage) and get their window when first shown. The sheet opens
//   on the page given at construction (or by SetActivePage before DoModal); that page gets
//   OnInitDialog, then OnSetActive.
// - Changing pages (a tab click, Ctrl+Tab / Ctrl+PgDn forwards, Ctrl+Shift+Tab / Ctrl+PgUp
//   backwards, SetActivePage) asks the active page's OnKillActive; when it refuses the page
//   stays. Otherwise the new page is shown and gets OnSetActive; when that refuses, the sheet
//   goes back to the page it left.
// - The sheet opens with the focus on the first control of its page that takes it (the tab strip
//   when there is none). Tab goes from the tab strip through the active page's controls to OK,
//   Cancel and Apply; Shift+Tab goes back.
// - Apply is enabled while any page is marked modified (CPropertyPage::SetModified).
// - OK and Apply ask the active page's OnKillActive (a refusal stops there), then call OnApply
//   of every page that has been shown, in page order. A page that returns FALSE stops the
//   round, keeps the sheet open and comes to the front (with OnSetActive), the focus where it
//   put it; it stays modified, so Apply stays enabled. A completed Apply
//   leaves the sheet open and activates the page in front again (OnSetActive), since its
//   OnKillActive had let it go; OK closes the sheet with IDOK.
// - Cancel, Esc and the close box call OnReset of every page that has been shown, in page
//   order, and close the sheet with IDCANCEL.
// The pages are not owned: they must outlive the sheet's window (typically members of a class
// derived from the sheet).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/afx/property_page.h"
#include "platform/ui/resource.h"

// The id of the sheet's tab strip (its Apply button is ID_APPLY_NOW).
inline constexpr int IDC_SHEET_TABS = 0x3020;

class CPropertySheet : public CWnd {
public:
    CPropertySheet(std::string_view caption, CWnd* parent = nullptr, UINT selectPage = 0);

    // Attributes
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    // The page in front (before DoModal: the one the sheet will open on); null without pages.
    CPropertyPage* GetActivePage() const { return GetPage(m_nActivePage); }
    int GetActiveIndex() const { return m_nActivePage; }
    int GetPageIndex(const CPropertyPage* page) const;

    // Operations
    void AddPage(CPropertyPage* page);
    // Brings the page to the front by the rules above; FALSE when it was refused or is unknown.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
    // Runs the sheet; IDOK, IDCANCEL, or -1 when it has no page or a page's template is unknown.
    virtual INT_PTR DoModal();
    // Enables Apply while a page is marked modified.
    void UpdateApplyButton();

    // Message handlers
protected:
    void OnOK();
    void OnCancel();
    void OnApplyNow();

    // Overridables
public:
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // Implementation
protected:
    DECLARE_MESSAGE_MAP()

private:
    ui::DialogTemplate makeTemplate() const;
    void onInitSheet();
    bool createPageWindow(CPropertyPage& page);
    // The two halves of every page change.
    bool leaveActivePage();
    // returnTo: the page to go back to when the new one refuses, -1 for none.
    void enterPage(int index, int returnTo);
    // A page change by the keyboard or SetActivePage: by the same path as a tab click.
    bool changePage(int index);
    bool applyPages();

    std::string m_strCaption;
    HWND m_hWndParent;
    std::vector<CPropertyPage*> m_pages;
    int m_nActivePage;
    RECT m_pageRect;
};
