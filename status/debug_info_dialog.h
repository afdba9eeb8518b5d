// CDbgInfo: the modal "Debug Information" dialog (IDD_DBGINFO).
//
// OnInitDialog reads the modem three times, always all three and in this order, before the
// dialog is shown: line 1's status rows into IDC_LINE1_LIST, line 2's into IDC_LINE2_LIST (a
// failed read shows IDS_READ_BANKED_RAM after the exchange's own message) and the status flag
// rows into IDC_FLAGS_LIST (a failed read shows IDS_READ_RAM). A failed read leaves its list
// empty; the dialog opens anyway. A double click on the flags list opens the Bit Definition
// dialog; so does Space while the flags list has the focus (the keyboard's way there, which its
// F1 box names). OK and Esc close it without reading anything back or sending anything.
#pragma once

#include "platform/ui/afx/dialog.h"

class CDbgInfo : public CDialog {
public:
    explicit CDbgInfo(CWnd* parent = nullptr);

    // Message handlers
    BOOL OnInitDialog() override;
    void OnDblclkFlags();
    // Space on the flags list, and F1 with that key among the others.
    BOOL PreTranslateMessage(MSG* msg) override;

    DECLARE_MESSAGE_MAP()
};
