#include "config/date_time_page.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "config/modem_clock.h"
#include "platform/sys/shell.h"
#include "platform/ui/afx/data_exchange.h"
#include "platform/ui/afx/message_box.h"
#include "res/resource_ids.h"
#include "res/string_table.h"

namespace {

// The program and its arguments that open the desktop's date and time settings.
std::vector<std::string> SettingsCommand() {
    std::vector<std::string> words;
    if (const char* named = std::getenv(DATETIME_SETTINGS_VARIABLE)) {
        std::istringstream in(named);
        for (std::string word; in >> word;) {
            words.push_back(word);
        }
    }
    if (words.empty()) {
        words = {"gnome-control-center", "datetime"};
    }
    return words;
}

// The message for a shell result; 0 for none.
unsigned ShellResultMessage(int result) {
    switch (result) {
        case plat::SE_ERR_FNF:
        case plat::SE_ERR_PNF:
        case plat::SE_ERR_DLLNOTFOUND:
            return IDS_NO_DATETIME_PROGRAM;
        case plat::SE_ERR_ACCESSDENIED:
        case plat::SE_ERR_SHARE:
        case plat::SE_ERR_DDEBUSY:
            return IDS_ACCESS_DENIED;
        case plat::SE_ERR_OOM:
            return IDS_NOT_ENOUGH_MEMORY;
        default:
            return 0;
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CDateTime, CPropertyPage)
ON_BN_CLICKED(IDC_DATETIME_PROPERTIES, OnDateTimeProperties)
END_MESSAGE_MAP()

CDateTime::CDateTime() : CPropertyPage(IDD_DATETIME) {}

void CDateTime::OnDateTimeProperties() {
    const std::vector<std::string> words = SettingsCommand();
    const int result = plat::shellExecute(words.front(), {words.begin() + 1, words.end()});
    if (const unsigned message = ShellResultMessage(result); message != 0) {
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CDateTime::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TIME, timeText);
    DDX_Text(pDX, IDC_DAY, dayText);
    DDX_Text(pDX, IDC_MONTH, monthText);
}

BOOL CDateTime::OnApply() {
    SetModified(FALSE);
    clockApplied = 1;
    // A refused command has told the user; the apply completes with whatever was set.
    SetModemClock();
    return CPropertyPage::OnApply();
}

BOOL CDateTime::OnSetActive() {
    const BOOL accepted = CPropertyPage::OnSetActive();
    // The computer's time is always there to apply, so Apply is enabled while the page shows.
    SetModified(TRUE);
    return accepted;
}

BOOL CDateTime::OnKillActive() {
    const BOOL accepted = CPropertyPage::OnKillActive();
    SetModified(FALSE);
    return accepted;
}
