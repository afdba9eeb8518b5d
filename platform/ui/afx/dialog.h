// CDialog: a modal dialog made from a registered dialog template.
//
// DoModal creates the window from the template, owned by the parent given at construction or,
// without one, by the active window; OnInitDialog runs before the dialog is shown; then the
// core's modal loop runs until EndDialog, and DoModal destroys the window and returns the end
// code (-1 when the template is unknown). Enter presses the default button and Esc is Cancel,
// through the dialog navigation of the core; IDOK and IDCANCEL reach OnOK and OnCancel through
// the message map.
#pragma once

#include "platform/ui/afx/wnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    UINT GetTemplateId() const { return m_nIDTemplate; }

    // Operations
    virtual INT_PTR DoModal();
    // Ends the modal loop; DoModal returns result.
    void EndDialog(int result);
    // The focus to one of its controls as the keyboard moves it (an edit's text selected).
    void GotoDlgCtrl(CWnd* control);

    // Message handlers
    // Puts the fields into the controls. TRUE lets the core focus the first control; FALSE
    // says the handler has set the focus itself.
    virtual BOOL OnInitDialog();
    // Reads and checks the fields; the dialog closes with IDOK only when that succeeded.
    virtual void OnOK();
    // Closes the dialog with IDCANCEL.
    virtual void OnCancel();

    // Overridables
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Implementation
protected:
    UINT m_nIDTemplate;
    HWND m_hWndParent;

    DECLARE_MESSAGE_MAP()
};
