#include "config/about.h"

#include "res/resource_ids.h"

// The page has no handlers; the map's class alias then goes unused.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-local-typedefs"
BEGIN_MESSAGE_MAP(CAbout, CPropertyPage)
END_MESSAGE_MAP()
#pragma GCC diagnostic pop

CAbout::CAbout() : CPropertyPage(IDD_ABOUT) {}
