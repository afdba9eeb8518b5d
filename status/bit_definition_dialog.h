// CBitDef: the Bit Definition dialog (IDD_BITDEF), which names every bit of the four status
// flag bytes. Static text only: no initialisation, no data exchange, no handlers of its own; OK
// (and Esc) close it through the dialog's standard handling.
#pragma once

#include "platform/ui/afx/dialog.h"

class CBitDef : public CDialog {
public:
    explicit CBitDef(CWnd* parent = nullptr);
};
