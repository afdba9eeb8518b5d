// CMonPort: the "Port Monitor" page (IDD_MONPORT): the layer 1 state of the ISDN interface and
// the layer 2 and 3 states of both lines, each with a red or green light.
//
// - OnSetActive: starts monitoring and refreshes at once, then the base activation.
// - OnKillActive: stops monitoring, then the base deactivation.
// - RefreshStatus: queries the modem ("ATI14"); on failure monitoring stops and the page keeps
//   what it showed. Otherwise the five texts go into the fields and their edits, each row shows
//   exactly one light (green when layer 1 is "Active" and the row's state is up), and monitoring
//   stops once both lines are done. A refresh that would start while another one runs (a tick
//   during the failure message of the query) does nothing, and so does one without the page's
//   window or without the switch type settings.
// The switch type and Point to Point come from the record switchSettings gives (the sheet's
// switch type page's, null while there is no sheet), the missing lines from the session flags,
// each read at every query.
#pragma once

#include <string>

#include "platform/ui/afx/property_page.h"

struct IsdnSettings;
struct PortStatus;

class CMonPort : public CPropertyPage {
public:
    CMonPort();

    // Attributes
    std::string layer1Text;
    std::string line1Layer2Text;
    std::string line1Layer3Text;
    std::string line2Layer2Text;
    std::string line2Layer3Text;
    bool monitoring = false;
    // The switch type settings the query needs; null, or giving null, without a sheet.
    const IsdnSettings* (*switchSettings)() = nullptr;

    // Operations
    void RefreshStatus();

    // Overridables
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    // Implementation
private:
    void ShowLights(const PortStatus& status);
    void ShowLight(int redId, int greenId, bool green);

    bool refreshing_ = false;
};
