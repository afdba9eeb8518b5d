// Dialog data exchange: copying a window's fields to and from its controls.
//
// DoDataExchange calls the DDX_ functions (one field with one control) and the DDV_ functions
// (a check of the field just exchanged), in order, with the CDataExchange that UpdateData made.
// m_bSaveAndValidate TRUE reads the controls into the fields; FALSE puts the fields into the
// controls. A check that fails tells the user in a message box, puts the focus on the control
// and throws a CUserException (Fail), which UpdateData turns into FALSE; the fields exchanged
// before it keep their new values.
#pragma once

#include <string>

#include "platform/ui/window.h"

class CWnd;

class CDataExchange {
public:
    // Attributes
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    // Operations
    // The control about to be exchanged, which a following DDV_ check refers to.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Focuses the last prepared control and abandons the exchange.
    [[noreturn]] void Fail();

    // Implementation
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

// Text of an edit (or any control's text); on load the text is set only when it differs.
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
// State of a check box: 0 or 1.
void DDX_Check(CDataExchange* pDX, int id, int& value);
void DDX_Check(CDataExchange* pDX, int id, bool& value);
// Index of a combo box's selected line, -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
// Attaches control to the dialog's control id the first time (it then receives the control's
// messages and GetDlgItem returns it); nothing when it is attached already.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
// On save: a value longer than maxChars fails the exchange with a message. On load: limits the
// edit of the last DDX_Text to maxChars, so that the user cannot type more.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxChars);
