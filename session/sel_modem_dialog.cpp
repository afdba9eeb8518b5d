#include "session/sel_modem_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/sys/registry.h"
#include "platform/ui/afx/message_box.h"
#include "res/resource_ids.h"

namespace {

constexpr const char* kModemClassKey = "SYSTEM\\CURRENTCONTROLSET\\SERVICES\\CLASS\\MODEM";
constexpr const char* kControlSetModemClassKey =
    "SYSTEM\\CONTROLSET001\\CONTROL\\CLASS\\{4D36E96D-E325-11CE-BFC1-08002BE10318}";

// The room given to every name and value read.
constexpr std::uint32_t kReadRoom = 256;

// A registry key open for the lifetime of the object.
class OpenKey {
public:
    OpenKey() = default;
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    ~OpenKey() {
        if (open_) {
            plat::regCloseKey(key_);
        }
    }

    bool Open(plat::HKey parent, std::string_view path) {
        open_ = plat::regOpenKey(parent, path, key_) == 0;
        return open_;
    }
    plat::HKey get() const { return key_; }

private:
    plat::HKey key_ = 0;
    bool open_ = false;
};

// Copies a value's text (up to its first zero byte) into field when it fits with its terminator;
// otherwise the field stays empty.
template <std::size_t N>
void CopyText(char (&field)[N], const char* text, std::size_t size) {
    const std::size_t length = std::find(text, text + size, '\0') - text;
    if (length < N) {
        std::memcpy(field, text, length);
        field[length] = '\0';
    }
}

// Reads a text value with kReadRoom bytes of room into field; a value that is missing or does
// not fit the room leaves the field as it is.
template <std::size_t N>
void ReadTextValue(plat::HKey key, std::string_view name, char (&field)[N]) {
    std::uint8_t data[kReadRoom];
    std::uint32_t size = kReadRoom;
    if (plat::regQueryValue(key, name, nullptr, data, size) == 0) {
        CopyText(field, reinterpret_cast<const char*>(data), std::min(size, kReadRoom));
    }
}

}  // namespace

ModemEntry::~ModemEntry() {
    while (next) {
        next = std::move(next->next);
    }
}

CSelModem::CSelModem(CWnd* parent) : CDialog(IDD_SELMODEM, parent) {}

int CSelModem::EnumerateModems() {
    ReleaseList();
    OpenKey classKey;
    if (!classKey.Open(plat::HKEY_LOCAL_MACHINE, kModemClassKey) &&
        !classKey.Open(plat::HKEY_LOCAL_MACHINE, kControlSetModemClassKey)) {
        return 0;
    }
    std::uint32_t i = 0;
    for (;; ++i) {
        char name[kReadRoom];
        std::uint32_t nameSize = kReadRoom;
        if (plat::regEnumKey(classKey.get(), i, name, nameSize) != 0) {
            break;
        }
        ModemEntry& entry = AppendEntry();
        OpenKey subKey;
        if (!subKey.Open(classKey.get(), name)) {
            continue;  // the entry keeps its empty texts
        }
        entry.index = i;
        CopyText(entry.keyName, name, nameSize);
        ReadTextValue(subKey.get(), "Model", entry.model);
        ReadTextValue(subKey.get(), "AttachedTo", entry.attachedTo);
    }
    if (i == 0) {
        return 0;
    }
    return 1;
}

BOOL CSelModem::OnInitDialog() {
    CDialog::OnInitDialog();
    HWND list = ::GetDlgItem(m_hWnd, IDC_MODEM_LIST);
    ::SendMessage(list, CB_RESETCONTENT);
    for (const ModemEntry* entry = firstEntry.get(); entry != nullptr; entry = entry->next.get()) {
        ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry->model));
    }
    ::SendMessage(list, CB_SETCURSEL, 0);
    return TRUE;
}

void CSelModem::OnOK() {
    HWND list = ::GetDlgItem(m_hWnd, IDC_MODEM_LIST);
    const LRESULT selected = ::SendMessage(list, CB_GETCURSEL);
    if (selected == CB_ERR) {
        AfxMessageBox("ISDN/Modem not selected", MB_OK | MB_ICONEXCLAMATION);
    } else {
        const LRESULT length = ::SendMessage(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected));
        std::string text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
        ::SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(selected),
                      reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::strlen(text.c_str()));
        // A later match replaces an earlier one; each entry goes once it was looked at.
        while (firstEntry) {
            std::unique_ptr<ModemEntry> entry = std::move(firstEntry);
            firstEntry = std::move(entry->next);
            if (text == entry->model) {
                auto picked = std::make_unique<ModemEntry>();
                std::memcpy(picked->keyName, entry->keyName, sizeof picked->keyName);
                std::memcpy(picked->model, entry->model, sizeof picked->model);
                std::memcpy(picked->attachedTo, entry->attachedTo, sizeof picked->attachedTo);
                pickedEntry = std::move(picked);
            }
        }
        lastEntry = nullptr;
    }
    CDialog::OnOK();
}

ModemEntry& CSelModem::AppendEntry() {
    auto entry = std::make_unique<ModemEntry>();
    ModemEntry* added = entry.get();
    if (lastEntry == nullptr) {
        firstEntry = std::move(entry);
    } else {
        lastEntry->next = std::move(entry);
    }
    lastEntry = added;
    return *added;
}

void CSelModem::ReleaseList() {
    firstEntry.reset();
    lastEntry = nullptr;
}
