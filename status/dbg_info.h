// CDbgInfo: the modal "Debug Information" dialog (template 128).
//
// OnInitDialog reads the modem three times, always all three and in this order, before the
// dialog is shown: line 1's status rows into list 1044, line 2's into list 1045 (a failed read
// shows message 13 after the exchange's own message) and the status flag rows into list 1046 (a
// failed read shows message 14). A failed read leaves its list empty; the dialog opens anyway.
// A double click on the flags list opens the Bit Definition dialog. OK and Esc close it without
// reading anything back or sending anything.
#pragma once

#include "platform/ui/afx/dialog.h"

class CDbgInfo : public CDialog {
public:
    explicit CDbgInfo(CWnd* parent = nullptr);

    // Message handlers
    BOOL OnInitDialog() override;
    void OnDblclkFlags();

    DECLARE_MESSAGE_MAP()
};
