#include "tools/veltrix-modem/modem_installer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/sys/text.h"

namespace veltrix {

namespace {

// The value's text up to its terminating zero, where the hive holds it.
std::string_view textOf(const plat::RegValue& v) {
    const auto* text = reinterpret_cast<const char*>(v.data.data());
    return std::string_view(text, static_cast<std::size_t>(
                                      std::find(v.data.begin(), v.data.end(), 0) - v.data.begin()));
}

std::string_view stringValue(const plat::HiveKey& key, std::string_view name) {
    const plat::RegValue* v = key.value(name);
    return v == nullptr ? std::string_view() : textOf(*v);
}

// n for "COMn" (any case, n from 1), else 0.
unsigned comNumber(std::string_view name) {
    if (name.size() < 4 || !plat::equalsNoCase(name.substr(0, 3), "COM") || name[3] == '+')
        return 0;
    unsigned n = 0;
    const auto [end, ec] = std::from_chars(name.data() + 3, name.data() + name.size(), n);
    return ec == std::errc() && end == name.data() + name.size() ? n : 0;
}

bool hasControlCharacters(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// Shown the same in every listing: strict UTF-8 without controls, and without the direction
// overrides that would make it read as another name.
bool isPrintableName(std::string_view text) {
    bool printable = true;
    plat::forEachCodePoint(text, [&printable](std::uint32_t cp, std::string_view, bool utf8) {
        if (!utf8 || plat::isControl(cp) || plat::isDirectionOverride(cp)) printable = false;
    });
    return printable;
}

// The device path SERIALCOMM maps each COM name to, found by the COM name in any case: the last
// value that names it. An open-addressed table of the values' places: a listing looks up every
// modem's COM name, and a table of nodes costs a cache miss or three a lookup. What it finds
// is the hive's own, valid while the hive is unchanged.
class DevicesByComName {
public:
    explicit DevicesByComName(const plat::HiveKey* serialComm) {
        if (serialComm == nullptr) return;
        values_ = &serialComm->values();
        std::size_t size = 16;
        while (size < 2 * values_->size()) size *= 2;
        slots_.resize(size);
        for (std::uint32_t i = 0; i < values_->size(); ++i) {
            const std::string_view com = textOf((*values_)[i]);
            const std::uint32_t hash = plat::hashNoCase(com);
            slots_[slotOf(com, hash)] = Slot{hash, i + 1};
        }
    }

    // The device path of comName, "" for none.
    std::string_view deviceOf(std::string_view comName) const {
        if (slots_.empty()) return {};
        const Slot& slot = slots_[slotOf(comName, plat::hashNoCase(comName))];
        return slot.value == 0 ? std::string_view() : (*values_)[slot.value - 1].name;
    }

private:
    // Eight bytes, so that the table of a large SERIALCOMM stays in the cache.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t value = 0;  // its place in values_ + 1; 0: the slot is free
    };

    // The slot holding comName, else the free one where it goes: at most half the slots are
    // taken, so the probe ends.
    std::size_t slotOf(std::string_view comName, std::uint32_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.value == 0 ||
                (slot.hash == hash &&
                 plat::equalsNoCase(textOf((*values_)[slot.value - 1]), comName))) {
                return i;
            }
        }
    }

    const std::vector<plat::RegValue>* values_ = nullptr;
    std::vector<Slot> slots_;
};

}  // namespace

std::vector<InstalledModem> ModemInstaller::list() const {
    std::vector<InstalledModem> modems;
    forEach([&modems](const InstalledModem& m) { modems.push_back(m); });
    return modems;
}

void ModemInstaller::forEach(const std::function<void(const InstalledModem&)>& fn) const {
    const plat::HiveKey* cls = hive_.root.find(kModemClassKey);
    if (cls == nullptr) return;
    const DevicesByComName devices(hive_.root.find(kSerialCommKey));
    // One entry, filled anew for each modem: its strings keep their room.
    InstalledModem m;
    for (const auto& [name, key] : cls->subkeys()) {
        m.key = name;
        m.model = stringValue(*key, "Model");
        m.attachedTo = stringValue(*key, "AttachedTo");
        m.device = devices.deviceOf(m.attachedTo);
        fn(m);
    }
}

std::string ModemInstaller::freeSubkeyName() const {
    const plat::HiveKey* cls = hive_.root.find(kModemClassKey);
    // Of the numbers up to the count of subkeys one is free; past 9999 they have more digits.
    for (unsigned n = 0;; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%04u", n);
        if (cls == nullptr || cls->subkeys().count(name) == 0) return name;
    }
}

std::string ModemInstaller::comNameFor(const std::string& devicePath) {
    plat::HiveKey& serialComm = hive_.root.create(kSerialCommKey);
    if (serialComm.value(devicePath) != nullptr) {
        const std::string existing(stringValue(serialComm, devicePath));
        if (comNumber(existing) != 0) return existing;
    }
    // Numbers already given to a device or named by an installed modem are taken.
    std::set<unsigned> taken;
    for (const plat::RegValue& v : serialComm.values()) taken.insert(comNumber(textOf(v)));
    for (const InstalledModem& m : list()) taken.insert(comNumber(m.attachedTo));
    unsigned n = 1;
    while (taken.count(n) != 0) ++n;
    const std::string name = "COM" + std::to_string(n);
    serialComm.setValue(plat::RegValue::string(devicePath, name));
    return name;
}

bool ModemInstaller::add(const std::string& model, const std::string& port, bool allowSameModel,
                         InstalledModem& installed, std::string& error) {
    if (model.empty() || model.size() > kMaxModelLength || !isPrintableName(model)) {
        error = "the model must be 1 to " + std::to_string(kMaxModelLength) +
                " bytes of printable UTF-8 without direction overrides";
        return false;
    }
    if (port.empty() || hasControlCharacters(port)) {
        error = "the port must be a name such as COM3 or a device path";
        return false;
    }
    if (!allowSameModel) {
        for (const InstalledModem& m : list()) {
            if (m.model == model) {
                error = "a modem named \"" + model + "\" is already installed (" + m.key +
                        "); the utility would reach only one of them (--force adds it anyway)";
                return false;
            }
        }
    }
    const std::string key = freeSubkeyName();
    // Work on a copy, so that a failure leaves the hive as it was.
    plat::HiveFile changed;
    changed.root = plat::HiveKey(hive_.root);
    changed.version5 = hive_.version5;
    changed.crlf = hive_.crlf;
    ModemInstaller onCopy(changed);

    InstalledModem m{key, model, port, ""};
    if (comNumber(port) != 0) {
        m.device = DevicesByComName(hive_.root.find(kSerialCommKey)).deviceOf(port);
    } else {
        m.device = port.find('/') == std::string::npos
                       ? "/dev/" + port
                       : std::filesystem::absolute(port).lexically_normal().string();
        m.attachedTo = onCopy.comNameFor(m.device);
    }
    if (m.attachedTo.size() > kMaxPortLength) {
        error = "the port name \"" + m.attachedTo + "\" is longer than " +
                std::to_string(kMaxPortLength) + " characters";
        return false;
    }
    plat::HiveKey& sub = changed.root.create(std::string(kModemClassKey) + "\\" + key);
    sub.setValue(plat::RegValue::string("Model", model));
    sub.setValue(plat::RegValue::string("AttachedTo", m.attachedTo));
    hive_.root = std::move(changed.root);
    installed = m;
    return true;
}

bool ModemInstaller::remove(const std::string& key, std::string& error) {
    plat::HiveKey* cls = hive_.root.find(kModemClassKey);
    // Only a direct subkey: a path with "\" would reach further than one modem.
    const plat::HiveKey* sub =
        cls != nullptr && key.find('\\') == std::string::npos ? cls->find(key) : nullptr;
    if (sub == nullptr || key.empty()) {
        error = "no modem \"" + key + "\" is installed";
        return false;
    }
    const std::string com(stringValue(*sub, "AttachedTo"));
    cls->remove(key);
    const bool stillUsed =
        std::any_of(cls->subkeys().begin(), cls->subkeys().end(), [&](const auto& entry) {
            return plat::equalsNoCase(stringValue(*entry.second, "AttachedTo"), com);
        });
    plat::HiveKey* serialComm = hive_.root.find(kSerialCommKey);
    if (!stillUsed && serialComm != nullptr && !com.empty()) {
        std::vector<std::string> devices;
        for (const plat::RegValue& v : serialComm->values()) {
            if (plat::equalsNoCase(textOf(v), com)) devices.push_back(v.name);
        }
        for (const std::string& d : devices) serialComm->removeValue(d);
    }
    return true;
}

}  // namespace veltrix
