// CDiagnost: the "Diagnostics" page (template 112).
//
// The session sets linkDiagnostics from the modem's status flags before the sheet is shown and
// reads it when the sheet closes with OK; the page's data exchange brings the check box's state
// into it (when the page is left, OK included while it is in front). DoDataExchange, in order:
// the progress bar 1032 attached to progressBar, statusText with edit 1035, linkDiagnostics with
// check box 1033, potsNumber with edit 1036, limited to 30 characters.
#pragma once

#include <string>

#include "platform/ui/afx/property_page.h"

inline constexpr int POTS_NUMBER_MAX_CHARS = 30;

class CDiagnost : public CPropertyPage {
public:
    CDiagnost();

    // Attributes
    CWnd progressBar;
    std::string statusText;
    bool linkDiagnostics = false;
    std::string potsNumber;

    // Overridables
    void DoDataExchange(CDataExchange* pDX) override;
};
