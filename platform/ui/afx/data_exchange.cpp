/*
 * Moves values between a dialog's controls and variables, in the direction m_bSaveAndValidate
 * gives. Each DDX_ function prepares its control first, which records it in the CDataExchange;
 * DDV_MaxChars and Fail act on that record, so a check must come right after the exchange of its
 * own field.
 */
#include "platform/ui/afx/data_exchange.h"

#include <cassert>

#include "platform/ui/afx/exception.h"
#include "platform/ui/afx/message_box.h"
#include "platform/ui/afx/wnd.h"

HWND CDataExchange::PrepareCtrl(int id) {
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    assert(control != nullptr && "no control with this id in the dialog");
    m_hWndLastControl = control;
    // Cleared for each control, so that a length check after a non-edit sends no limit to it.
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND control = PrepareCtrl(id);
    // Set after PrepareCtrl, which has just cleared it.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail() {
    // The focus to the control at fault, an edit's text selected to be typed over.
    if (m_hWndLastControl != nullptr)
        ::SendMessage(m_pDlgWnd->m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hWndLastControl),
                      TRUE);
    // Thrown last, since the focus must have moved before control leaves.
    AfxThrowUserException();
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
    HWND control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        value = ::GetWindowText(control);
    } else if (::GetWindowText(control) != value) {
        // Only a different text is set, so that a control the user is in keeps caret and quiet.
        ::SetWindowText(control, value);
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    HWND control = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        // Any state other than checked, such as indeterminate, reads as 0.
        value = ::SendMessage(control, BM_GETCHECK) == static_cast<LRESULT>(BST_CHECKED) ? 1 : 0;
    } else {
        ::SendMessage(control, BM_SETCHECK, value != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
}

// Goes through the int overload; on load the value is written back unchanged.
void DDX_Check(CDataExchange* pDX, int id, bool& value) {
    int state = value ? 1 : 0;
    DDX_Check(pDX, id, state);
    value = state != 0;
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    HWND control = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        LRESULT selected = ::SendMessage(control, CB_GETCURSEL);
        index = selected == CB_ERR ? -1 : static_cast<int>(selected);
    } else {
        ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index));
    }
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    HWND hwnd = pDX->PrepareCtrl(id);
    // Runs in either direction, and the test keeps later exchanges from attaching again.
    if (control.m_hWnd == nullptr) control.Attach(hwnd);
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxChars) {
    assert(maxChars >= 0);
    if (pDX->m_bSaveAndValidate) {
        // The limit itself is allowed: with maxChars 8, size 8 passes and 9 fails.
        if (value.size() > static_cast<std::size_t>(maxChars)) {
            // The user is told before Fail, which does not return.
            AfxMessageBox("This field holds at most " + std::to_string(maxChars) + " characters.",
                          MB_OK | MB_ICONEXCLAMATION);
            pDX->Fail();
        }
    } else if (pDX->m_hWndLastControl != nullptr && pDX->m_bEditLastControl) {
        ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(maxChars));
    }
}
