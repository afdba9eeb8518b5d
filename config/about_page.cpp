/*
 * Ties the page to its dialog template; CPropertyPage handles its messages.
 */
#include "config/about_page.h"

#include "res/resource_ids.h"

BEGIN_MESSAGE_MAP(CAbout, CPropertyPage)
END_MESSAGE_MAP()

CAbout::CAbout() : CPropertyPage(IDD_ABOUT) {}
