// CDateTime: the "Date and Time" page (IDD_DATETIME), which shows the modem's clock.
//
// A member of the sheet whether or not the modem has a clock; added to the sheet only when it
// has. The sheet fills the three texts (SetClockDisplay) and reads clockApplied, which becomes 1
// on the page's first apply and stays so for the session. DoDataExchange exchanges the texts with
// their read-only edits in the order time (IDC_TIME), day (IDC_DAY), month (IDC_MONTH), without
// length limit.
//
// Showing the page marks it modified, so Apply is enabled whenever it is in front; leaving it
// (OnKillActive) withdraws that claim and returns the base's result. OnApply sets clockApplied,
// sets the modem's clock (SetModemClock) and returns the base's result: a refused clock command
// has shown its message and does not hold the sheet open.
//
// The button "Date & Time Properties" (IDC_DATETIME_PROPERTIES) starts the desktop's date and
// time settings and does not wait for them: the program named by the environment variable
// VELTRIX_DATETIME_SETTINGS, split on blanks into the program and its arguments and run without
// a shell, or "gnome-control-center datetime" when the variable is unset or blank. A program
// that cannot be found shows IDS_NO_DATETIME_PROGRAM, one that may not be run IDS_ACCESS_DENIED,
// a lack of memory or process slots IDS_NOT_ENOUGH_MEMORY; anything else shows nothing.
#pragma once

#include <string>

#include "platform/ui/afx/property_page.h"

inline constexpr const char* DATETIME_SETTINGS_VARIABLE = "VELTRIX_DATETIME_SETTINGS";

class CDateTime : public CPropertyPage {
public:
    CDateTime();

    // Attributes
    std::string timeText;
    std::string dayText;
    std::string monthText;
    int clockApplied = 0;

    // Message handlers
protected:
    void OnDateTimeProperties();

    // Overridables
public:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    DECLARE_MESSAGE_MAP()
};
