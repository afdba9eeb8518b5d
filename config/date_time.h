// CDateTime: the "Date and Time" page (template 111), which shows the modem's clock.
//
// A member of the sheet whether or not the modem has a clock; added to the sheet only when it
// has. The sheet fills the three texts (SetClockDisplay) and reads clockApplied, which becomes 1
// on the page's first apply and stays so for the session. DoDataExchange exchanges the texts with
// their read-only edits in the order time (1022), day (1019), month (1024), without length limit.
#pragma once

#include <string>

#include "platform/ui/afx/property_page.h"

class CDateTime : public CPropertyPage {
public:
    CDateTime();

    // Attributes
    std::string timeText;
    std::string dayText;
    std::string monthText;
    int clockApplied = 0;

    // Overridables
    void DoDataExchange(CDataExchange* pDX) override;

};
