#include "session/installed_modems.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/sys/registry.h"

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

std::unique_ptr<ModemEntry> ReadInstalledModems() {
    OpenKey classKey;
    if (!classKey.Open(plat::HKEY_LOCAL_MACHINE, kModemClassKey) &&
        !classKey.Open(plat::HKEY_LOCAL_MACHINE, kControlSetModemClassKey)) {
        return nullptr;
    }
    std::unique_ptr<ModemEntry> first;
    std::unique_ptr<ModemEntry>* tail = &first;
    for (std::uint32_t i = 0;; ++i) {
        char name[kReadRoom];
        std::uint32_t nameSize = kReadRoom;
        if (plat::regEnumKey(classKey.get(), i, name, nameSize) != 0) {
            break;
        }
        *tail = std::make_unique<ModemEntry>();
        ModemEntry& entry = **tail;
        tail = &entry.next;
        OpenKey subKey;
        if (!subKey.Open(classKey.get(), name)) {
            continue;  // the entry keeps its empty texts
        }
        entry.index = i;
        CopyText(entry.keyName, name, nameSize);
        ReadTextValue(subKey.get(), "Model", entry.model);
        ReadTextValue(subKey.get(), "AttachedTo", entry.attachedTo);
    }
    return first;
}
