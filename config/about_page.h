// CAbout: the "About" page (IDD_ABOUT): the device picture and the product line. It has no
// fields and no handlers of its own.
#pragma once

#include "platform/ui/afx/property_page.h"

class CAbout : public CPropertyPage {
public:
    CAbout();

    DECLARE_MESSAGE_MAP()
};
