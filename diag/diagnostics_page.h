// CDiagnost: the "Diagnostics" page (IDD_DIAGNOST).
//
// The session sets linkDiagnostics from the modem's status flags before the sheet is shown and
// reads it when the sheet closes with OK; the page's data exchange brings the check box's state
// into it (when the page is left, OK included while it is in front). DoDataExchange, in order:
// the progress bar IDC_PROGRESS attached to progressBar, statusText with the edit IDC_TEST_STATUS,
// linkDiagnostics with the check box IDC_LINK_DIAGNOSTICS, potsNumber with the edit
// IDC_POTS_NUMBER, limited to 30 characters.
//
// Behaviour:
// - OnSetActive: the status box shows "Idle..."; with NoSecondaryLine the test controls
//   (IDC_TEST_GROUP, IDC_TEST_INSTRUCTIONS, IDC_POTS_NUMBER, IDC_RUN, IDC_LINK_DIAGNOSTICS) get
//   WS_DISABLED for the session.
// - Run: takes the controls' values; an empty number gives "No Number to dial." and nothing else;
//   otherwise the status box shows "Dial in progress..... This make take a few seconds." painted
//   at once, then RunTestCall's verdict, "Test Pass." or "Test Fail.".
// - Dump: the dump file is the Windows directory followed by "\LINKDIAG.TXT", in a path of at
//   most DUMP_PATH_BUFFER_SIZE characters with its terminator; no directory, or one too long for
//   that, shows IDS_WINDOWS_DIRECTORY; a failed dump shows IDS_READ_RAM after its own; in every
//   case the progress bar goes back to 0.
// - Advanced: the Debug Information dialog, modal, without a parent.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ui/afx/property_page.h"

inline constexpr int POTS_NUMBER_MAX_CHARS = 30;
inline constexpr std::size_t DUMP_PATH_BUFFER_SIZE = 260;

class CDiagnost : public CPropertyPage {
public:
    CDiagnost();

    // Attributes
    CWnd progressBar;
    std::string statusText;
    bool linkDiagnostics = false;
    std::string potsNumber;

    // Message handlers
    void OnDump();
    void OnRun();
    void OnAdvanced();

    // Overridables
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;

    // Implementation
private:
    // Writes text into the status box and paints it now: nothing is painted while a test runs.
    void ShowStatus(std::string_view text);

    DECLARE_MESSAGE_MAP()
};
