// Modem discovery and selection: the installed modems out of the registry's modem class key, and
// the dialog (IDD_SELMODEM) in which the user picks one.
//
// - EnumerateModems(): the entry list as ReadInstalledModems gives it. Returns 1 when the class
//   key has at least one subkey, 0 when neither key opens or it has none (the list is then empty).
// - OnInitDialog: the models in the sorted combo box IDC_MODEM_LIST, the first line selected.
// - OnOK: without a selected line, the message "ISDN/Modem not selected"; otherwise the last
//   entry whose model equals the selected line becomes the picked entry, and the list is
//   released on the way. Either way the dialog closes with IDOK: a caller treats IDOK without a
//   picked entry like Cancel. Whatever list is left goes with the dialog.
// - TakePickedEntry(): hands the picked entry (null when none) to the caller.
#pragma once

#include <memory>

#include "platform/ui/afx/dialog.h"
#include "session/installed_modems.h"

class CSelModem : public CDialog {
public:
    // Attributes
    std::unique_ptr<ModemEntry> firstEntry;
    ModemEntry* lastEntry = nullptr;
    std::unique_ptr<ModemEntry> pickedEntry;

    explicit CSelModem(CWnd* parent);
    ~CSelModem() override = default;

    // Operations
    int EnumerateModems();
    std::unique_ptr<ModemEntry> TakePickedEntry() { return std::move(pickedEntry); }

    // Message handlers
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Implementation
private:
    void ReleaseList();
};
