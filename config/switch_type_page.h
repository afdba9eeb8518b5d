// CSwitype: the "Switch Type and Numbers" page (IDD_SWITYPE), which edits the ISDN settings
// record and writes it back to the modem on Apply or OK.
//
// The sheet fills `settings` (SetIsdnSettings) before the page is shown. Every activation and
// every change of the switch type or of Point to Point shows, hides and empties fields to fit
// the type: SPIDs exist only for the four types that use them and only on a multipoint line;
// an emptied field is lost. Showing the page leaves it not modified; typing or choosing marks it
// modified.
//
// OnApply returns FALSE, shows a message, puts the focus in the field at fault (SPID 1, or the
// switch type) and sends nothing when SPID 1 is missing for a type that needs it, or when no
// switch type is selected; otherwise it marks the page not modified,
// writes the record and sends "AT+IZ=0" whatever the writes achieved (their failures are
// reported by the exchange), and returns TRUE.
//
// StoredWithEchoOff(): whether an Apply of this page has stored the record ("AT&W" accepted),
// and with it the session's echo off: a session that ends otherwise than by OK stores the echo
// back on.
//
// A value longer than 16 characters read from the modem is shown as it is and written back as
// it is while its edit holds the value read; once the user edits the field, 16 characters at
// most, however often OK is pressed.
#pragma once

#include <string>

#include "config/isdn_settings.h"
#include "platform/ui/afx/property_page.h"

class CSwitype : public CPropertyPage {
public:
    CSwitype();

    // Attributes
    IsdnSettings settings;

    // Message handlers
protected:
    void OnSelchangeSwitchType();
    void OnChangeNumber1();
    void OnChangeNumber2();
    void OnChangeSpid1();
    void OnChangeSpid2();
    void OnPointToPoint();

    // Overridables
public:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;

    bool StoredWithEchoOff() const { return storedWithEchoOff_; }

    // Implementation
private:
    // FALSE, after telling the user, when the record cannot be written as it stands.
    BOOL CheckSettings();

    // The record as the page first showed it: the values read from the modem.
    IsdnSettings fromModem_;
    bool fromModemTaken_ = false;
    bool storedWithEchoOff_ = false;

    DECLARE_MESSAGE_MAP()
};
