// CMySheet: the modal property sheet of the session, holder of the five pages, and theSheet, the
// one instance.
//
// The pages are members, built in the order switch type, port monitor, date and time,
// diagnostics, about, and added to the sheet in that order, the date and time page only when the
// modem has a clock; so the sheet opens on "Switch Type and Numbers" with four or five tabs.
//
// - SetIsdnSettings(reply): takes the values read from the modem into the switch type page's
//   record (see config/isdn_settings.h).
// - SetClockDisplay(time, day, month): stores the texts into the date and time page's fields, the
//   month as its name when it is a number 1 to 12 (see config/clock_field.h).
// - RefreshClockDisplay(): once the date and time page has been applied, shows the computer's
//   local time ("%H:%M:%S", "%d", the month's name): the clock texts are stored, and go into the
//   date and time page's controls when that page is in front; no other page is read or written.
//   Before the first apply it does nothing. Sends nothing to the modem.
//
// theSheet exists from the session's creation of it until CloseSession destroys it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "config/about_page.h"
#include "config/date_time_page.h"
#include "config/isdn_settings_reply.h"
#include "config/switch_type_page.h"
#include "diag/diagnostics_page.h"
#include "diag/port_monitor_page.h"
#include "platform/ui/afx/property_sheet.h"

class CMySheet : public CPropertySheet {
public:
    // Attributes: the pages, in the order of their tabs.
    CSwitype switypePage;
    CMonPort monPortPage;
    CDateTime dateTimePage;
    CDiagnost diagnostPage;
    CAbout aboutPage;

    CMySheet(std::string_view caption, CWnd* parent, UINT firstPage, int clockSupported);
    ~CMySheet() override = default;

    // Operations
    void SetIsdnSettings(const IsdnSettingsReply& reply);
    void SetClockDisplay(const std::string& time, const std::string& day, const std::string& month);
    void RefreshClockDisplay();
};

extern std::unique_ptr<CMySheet> theSheet;
