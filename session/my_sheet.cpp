#include "session/my_sheet.h"

#include "config/clock_field.h"
#include "config/isdn_settings.h"
#include "platform/sys/clock.h"

std::unique_ptr<CMySheet> theSheet;

CMySheet::CMySheet(std::string_view caption, CWnd* parent, UINT firstPage, int clockSupported)
    : CPropertySheet(caption, parent, firstPage) {
    monPortPage.switchSettings = []() -> const IsdnSettings* {
        return theSheet ? &theSheet->switypePage.settings : nullptr;
    };
    AddPage(&switypePage);
    AddPage(&monPortPage);
    if (clockSupported != 0) {
        AddPage(&dateTimePage);
    }
    AddPage(&diagnostPage);
    AddPage(&aboutPage);
}

void CMySheet::SetIsdnSettings(const IsdnSettingsReply& reply) {
    ::SetIsdnSettings(switypePage.settings, reply);
}

void CMySheet::SetClockDisplay(const std::string& time, const std::string& day,
                               const std::string& month) {
    dateTimePage.timeText = time;
    dateTimePage.monthText = MonthDisplayText(month);
    dateTimePage.dayText = day;
}

void CMySheet::RefreshClockDisplay() {
    if (dateTimePage.clockApplied == 0) {
        return;
    }
    const plat::LocalTime now = plat::localTime(plat::clock().epochSeconds());
    SetClockDisplay(plat::formatTime("%H:%M:%S", now), plat::formatTime("%d", now),
                    plat::formatTime("%B", now));
    // Only the clock's own page shows it; its fields are the clock's texts alone, so they go to
    // its controls without reading them first. Another page in front is left alone: reading it
    // would validate what the user is typing there, with a message box on every tick. A page
    // without its window (the sheet closed, its closing exchange still running) has no controls.
    if (GetActivePage() == &dateTimePage && dateTimePage.m_hWnd != nullptr) {
        dateTimePage.UpdateData(FALSE);
    }
}
