// Modem discovery and selection: the installed modems out of the registry's modem class key, and
// the dialog (IDD_SELMODEM) in which the user picks one.
//
// - EnumerateModems(): builds the entry list, one entry per subkey of the class key, in
//   enumeration order. The class key is "SYSTEM\CURRENTCONTROLSET\SERVICES\CLASS\MODEM", else
//   "SYSTEM\CONTROLSET001\CONTROL\CLASS\{4D36E96D-E325-11CE-BFC1-08002BE10318}". Returns 1 when
//   the key has at least one subkey, 0 when neither key opens or it has none (the list is then
//   empty). A subkey or value that cannot be read (missing, or longer than 255 bytes) leaves the
//   entry's text empty; an "AttachedTo" longer than the 11 characters of its field is left empty
//   too, so that opening the port fails rather than opening a port of a cut name.
// - OnInitDialog: the models in the sorted combo box IDC_MODEM_LIST, the first line selected.
// - OnOK: without a selected line, the message "ISDN/Modem not selected"; otherwise the last
//   entry whose model equals the selected line becomes the picked entry, and the list is
//   released on the way. Either way the dialog closes with IDOK: a caller treats IDOK without a
//   picked entry like Cancel. Whatever list is left goes with the dialog.
// - TakePickedEntry(): hands the picked entry (null when none) to the caller.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/afx/dialog.h"

struct ModemEntry {
    std::uint32_t index = 0;
    char keyName[256] = {};
    char model[256] = {};
    char attachedTo[12] = {};
    std::unique_ptr<ModemEntry> next;

    ModemEntry() = default;
    ModemEntry(const ModemEntry&) = delete;
    ModemEntry& operator=(const ModemEntry&) = delete;
    // Releases the entries behind this one one by one, whatever the list's length.
    ~ModemEntry();
};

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
    ModemEntry& AppendEntry();
    void ReleaseList();
};
