/*
 * Builds a dialog template in memory from the sizes of the page templates, runs it modally and
 * swaps child dialogs in front of its tab strip. A page change first runs leaveActivePage, which
 * may refuse, then enterPage, which creates the page's window on demand and moves m_nActivePage.
 * Tab clicks reach these halves through OnNotify, keys and SetActivePage through changePage. A
 * page counts as shown once it has a window, and only such pages take part in apply and cancel.
 */
#include "platform/ui/afx/property_sheet.h"

#include <algorithm>

#include "platform/ui/afx/modal_run.h"
#include "platform/ui/dialog_navigation.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/resource.h"

namespace {

// Layout of the sheet around its pages, in dialog units.
constexpr int kMargin = 6;
constexpr int kTabInsetX = 4;     // page inside the tab strip, left and right
constexpr int kTabInsetTop = 16;  // the row of tabs above the page
constexpr int kTabInsetBottom = 4;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;

}  // namespace

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(std::string_view caption, CWnd* parent, UINT selectPage)
    : m_strCaption(caption),
      m_hWndParent(parent != nullptr ? parent->m_hWnd : nullptr),
      m_nActivePage(static_cast<int>(selectPage)) {}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    if (index < 0 || index >= GetPageCount()) return nullptr;
    return m_pages[static_cast<std::size_t>(index)];
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    m_pages.push_back(page);
    page->m_pSheet = this;
}

BOOL CPropertySheet::SetActivePage(int index) {
    // A page that was never added arrives here as -1 from GetPageIndex and fails as well.
    if (GetPage(index) == nullptr) return FALSE;
    // Without a window only the index is recorded; onInitSheet enters that page when the sheet
    // opens.
    if (m_hWnd == nullptr) {
        m_nActivePage = index;
        return TRUE;
    }
    return changePage(index);
}

INT_PTR CPropertySheet::DoModal() {
    if (m_pages.empty()) return -1;
    // makeTemplate and onInitSheet dereference the result of findDialog untested, so each page's
    // template is checked before the window is made.
    for (const CPropertyPage* page : m_pages) {
        if (ui::findDialog(static_cast<int>(page->GetTemplateId())) == nullptr) return -1;
    }
    // A start page out of range, such as 5 with three pages, falls back to the first.
    if (GetPage(m_nActivePage) == nullptr) m_nActivePage = 0;
    HWND owner = m_hWndParent != nullptr ? m_hWndParent : ::GetActiveWindow();
    // Destroying the sheet's window destroys the pages' windows.
    afx::ModalRun run(*this);
    return run.run(::CreateDialogIndirect(makeTemplate(), owner, this));
}

void CPropertySheet::UpdateApplyButton() {
    // Pages may be marked before the sheet has a window; onInitSheet calls this again, so early
    // marks still enable the button.
    if (m_hWnd == nullptr) return;
    bool modified = std::any_of(m_pages.begin(), m_pages.end(),
                                [](const CPropertyPage* p) { return p->IsModified(); });
    ::EnableWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), modified ? TRUE : FALSE);
}

void CPropertySheet::OnOK() {
    if (applyPages()) ::EndDialog(m_hWnd, IDOK);
}

void CPropertySheet::OnCancel() {
    for (CPropertyPage* page : m_pages) {
        if (page->m_hWnd != nullptr) page->OnReset();
    }
    ::EndDialog(m_hWnd, IDCANCEL);
}

void CPropertySheet::OnApplyNow() {
    if (!applyPages()) return;
    // The page in front was left for the apply; it is in front still, so it comes back to life.
    CPropertyPage* page = GetActivePage();
    if (page != nullptr && page->m_hWnd != nullptr) page->OnSetActive();
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg) {
    // The page keys are caught ahead of PreTranslateInput, which hands the remaining key messages
    // to IsDialogMessage.
    if (msg->message == WM_KEYDOWN && (msg->lParam & KEYMOD_CTRL) != 0 &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
        int step = 0;
        if (msg->wParam == VK_NEXT) step = 1;
        if (msg->wParam == VK_PRIOR) step = -1;
        if (msg->wParam == VK_TAB) step = (msg->lParam & KEYMOD_SHIFT) != 0 ? -1 : 1;
        if (step != 0) {
            int count = GetPageCount();
            // Adding count keeps the dividend from going negative: with 3 pages, back from page 0
            // gives (0 - 1 + 3) % 3 = 2, and forwards from page 2 gives (2 + 1 + 3) % 3 = 0. With
            // a single page the result is the active index and changePage does nothing.
            changePage((m_nActivePage + step + count) % count);
            // The key is consumed even when the active page refuses to be left.
            return TRUE;
        }
    }
    return PreTranslateInput(msg);
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        onInitSheet();
        return FALSE;  // the focus is set: in the page
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    (void)wParam;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || header->idFrom != static_cast<UINT_PTR>(IDC_SHEET_TABS)) return FALSE;
    // The result has the opposite sense of leaveActivePage: TRUE forbids the change, so a page
    // that lets go yields FALSE.
    if (header->code == TCN_SELCHANGING) {
        *result = leaveActivePage() ? FALSE : TRUE;
        return TRUE;
    }
    if (header->code == TCN_SELCHANGE) {
        // The strip has already moved its selection, but m_nActivePage still names the page being
        // left, which makes it the one to return to.
        int previous = m_nActivePage;
        enterPage(static_cast<int>(::SendMessage(header->hwndFrom, TCM_GETCURSEL)), previous);
        *result = 0;
        return TRUE;
    }
    return FALSE;
}

ui::DialogTemplate CPropertySheet::makeTemplate() const {
    // The sheet fits the widest and the tallest page, which may be different ones. Pages of 200 x
    // 100 and 180 x 120 give a page area of 200 x 120, a tab strip of 208 x 140 and a sheet 220
    // wide and 172 high.
    int pageWidth = 0;
    int pageHeight = 0;
    for (const CPropertyPage* page : m_pages) {
        const ui::DialogTemplate* t = ui::findDialog(static_cast<int>(page->GetTemplateId()));
        pageWidth = std::max(pageWidth, t->cx);
        pageHeight = std::max(pageHeight, t->cy);
    }
    const int tabWidth = pageWidth + 2 * kTabInsetX;
    const int tabHeight = pageHeight + kTabInsetTop + kTabInsetBottom;
    const int width = tabWidth + 2 * kMargin;
    const int buttonY = kMargin + tabHeight + kMargin;
    // The buttons are placed from the right edge leftwards: a width of 220 puts Apply at 164,
    // Cancel at 110 and OK at 56.
    const int applyX = width - kMargin - kButtonWidth;
    const int cancelX = applyX - kButtonGap - kButtonWidth;
    const int okX = cancelX - kButtonGap - kButtonWidth;
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

    ui::DialogTemplate t;
    t.caption = m_strCaption;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = width;
    t.cy = buttonY + kButtonHeight + kMargin;
    // The order of the controls is also their Tab order, so the tab strip comes first and the
    // buttons last.
    t.controls = {
        {IDC_SHEET_TABS, WC_TABCONTROL, "", child, kMargin, kMargin, tabWidth, tabHeight, 0, {}},
        {IDOK,
         WC_BUTTON,
         "OK",
         child | BS_DEFPUSHBUTTON,
         okX,
         buttonY,
         kButtonWidth,
         kButtonHeight,
         0,
         {}},
        {IDCANCEL,
         WC_BUTTON,
         "Cancel",
         child | BS_PUSHBUTTON,
         cancelX,
         buttonY,
         kButtonWidth,
         kButtonHeight,
         0,
         {}},
        {ID_APPLY_NOW,
         WC_BUTTON,
         "&Apply",
         child | BS_PUSHBUTTON | WS_DISABLED,
         applyX,
         buttonY,
         kButtonWidth,
         kButtonHeight,
         0,
         {}},
    };
    return t;
}

void CPropertySheet::onInitSheet() {
    // The rectangle must be complete before enterPage below, since createPageWindow places the
    // page by it.
    m_pageRect = {kMargin + kTabInsetX, kMargin + kTabInsetTop, 0, 0};
    HWND tabs = ::GetDlgItem(m_hWnd, IDC_SHEET_TABS);
    RECT tabRect = ui::windowRect(tabs);
    m_pageRect.right = tabRect.right - kTabInsetX;
    m_pageRect.bottom = tabRect.bottom - kTabInsetBottom;
    for (int i = 0; i < GetPageCount(); ++i) {
        std::string caption =
            ui::findDialog(static_cast<int>(m_pages[static_cast<std::size_t>(i)]->GetTemplateId()))
                ->caption;
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        ::SendMessage(tabs, TCM_INSERTITEM, static_cast<WPARAM>(i),
                      reinterpret_cast<LPARAM>(&item));
    }
    // There is no page to go back to yet, so an opening page that refuses its activation stays in
    // front.
    enterPage(m_nActivePage, -1);
    UpdateApplyButton();
    // The focus starts on the page's first control that takes it, as the keyboard puts it there;
    // a page with none leaves it on the tab strip.
    CPropertyPage* page = GetActivePage();
    const HWND first =
        page != nullptr ? ::GetNextDlgTabItem(page->m_hWnd, nullptr, FALSE) : nullptr;
    const HWND focus = first != nullptr ? first : ::GetDlgItem(m_hWnd, IDC_SHEET_TABS);
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus), TRUE);
}

bool CPropertySheet::createPageWindow(CPropertyPage& page) {
    // OnInitDialog fills the new window's controls, so the flag lets the first OnSetActive skip
    // UpdateData. Setting it for each new window also covers page objects whose sheet is run
    // again.
    page.m_bFirstSetActive = TRUE;
    HWND hwnd = ::CreateDialog(static_cast<int>(page.GetTemplateId()), m_hWnd, &page, 0,
                               ui::DialogKind::ChildPage);
    if (hwnd == nullptr) return false;
    // Right after the tab strip: Tab goes from the tabs through the page to OK, Cancel, Apply.
    ::SetWindowPos(hwnd, ::GetDlgItem(m_hWnd, IDC_SHEET_TABS), m_pageRect.left, m_pageRect.top,
                   m_pageRect.right - m_pageRect.left, m_pageRect.bottom - m_pageRect.top, 0);
    return true;
}

bool CPropertySheet::leaveActivePage() {
    CPropertyPage* page = GetActivePage();
    // Without a page, or without a window for it, there is nobody to ask and the change may go
    // ahead.
    return page == nullptr || page->m_hWnd == nullptr || page->OnKillActive();
}

void CPropertySheet::enterPage(int index, int returnTo) {
    CPropertyPage* page = GetPage(index);
    // On an unknown index or a failed creation m_nActivePage keeps its value, from which
    // changePage sees that the change did not happen.
    if (page == nullptr || (page->m_hWnd == nullptr && !createPageWindow(*page))) return;
    CPropertyPage* previous = GetPage(m_nActivePage);
    // The active page can be entered again, as at opening or when it refuses an apply; it must not
    // be hidden then.
    if (previous != nullptr && previous != page) {
        // The focus in the page that goes is handed to the tab strip, as a change by the tabs
        // leaves it.
        if (previous->m_hWnd != nullptr && ::IsChild(previous->m_hWnd, ::GetFocus()))
            ::SetFocus(::GetDlgItem(m_hWnd, IDC_SHEET_TABS));
        previous->ShowWindow(SW_HIDE);
    }
    // The index moves before OnSetActive runs, so an override that calls GetActivePage already
    // finds the new page.
    m_nActivePage = index;
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_SHEET_TABS), TCM_SETCURSEL, static_cast<WPARAM>(index));
    page->ShowWindow(SW_SHOW);
    // The way back passes -1, so two pages that both refuse cannot send the sheet back and forth
    // without end: the page returned to stays in front whatever it answers.
    if (!page->OnSetActive() && returnTo >= 0 && returnTo != index) enterPage(returnTo, -1);
}

bool CPropertySheet::changePage(int index) {
    if (index == m_nActivePage) return true;
    if (!leaveActivePage()) return false;
    const int previous = m_nActivePage;
    enterPage(index, previous);
    // enterPage reports nothing itself; after a refusal the index is that of the previous page
    // again, and the change counts as failed.
    return m_nActivePage == index;
}

bool CPropertySheet::applyPages() {
    // A refusal here comes before the first OnApply, so no page has been applied yet.
    if (!leaveActivePage()) return false;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = m_pages[static_cast<std::size_t>(i)];
        // Pages applied before a refusal are not rolled back: when page 1 of 3 refuses, page 0 has
        // been applied and page 2 is not asked.
        if (page->m_hWnd != nullptr && !page->OnApply()) {
            // The page that refused comes to the front, the focus where it put it (the field at
            // fault), and stays modified whatever its activation does: its changes are still to
            // be applied.
            enterPage(i, -1);
            page->SetModified(TRUE);
            return false;
        }
    }
    return true;
}
