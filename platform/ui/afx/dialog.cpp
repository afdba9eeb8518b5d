/*
 * Runs a template dialog modally, with default handlers that load the fields at the start and save
 * them on OK.
 */
#include "platform/ui/afx/dialog.h"

#include "platform/ui/afx/modal_run.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/resource.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDTemplate(templateId), m_hWndParent(parent != nullptr ? parent->m_hWnd : nullptr) {}

INT_PTR CDialog::DoModal() {
    // The parent's handle was taken at construction, so a parent without a window then also falls
    // back to the active window.
    HWND owner = m_hWndParent != nullptr ? m_hWndParent : ::GetActiveWindow();
    // Constructed before the dialog, so its destructor covers the whole run.
    afx::ModalRun run(*this);
    return run.run(::CreateDialog(static_cast<int>(m_nIDTemplate), owner, this));
}

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control != nullptr)
        ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed check leaves the dialog open for correction.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* msg) { return PreTranslateInput(msg); }

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog();
    return CWnd::WindowProc(message, wParam, lParam);
}
