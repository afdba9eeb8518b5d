/*
 * One exchange routine serves both directions: pDX decides whether the texts go to the controls or
 * come back.
 */
#include "config/date_time.h"

#include "platform/ui/afx/data_exchange.h"
#include "res/resource_ids.h"

CDateTime::CDateTime() : CPropertyPage(IDD_DATETIME) {}

void CDateTime::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TIME, timeText);
    DDX_Text(pDX, IDC_DAY, dayText);
    DDX_Text(pDX, IDC_MONTH, monthText);
}
