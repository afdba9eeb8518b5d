// Registry hives with installed modems, written by the tests and named by VELTRIX_REGISTRY for
// the life of a ModemRegistry.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace sessiontest {

inline constexpr const char* kModemClassKey = "SYSTEM\\CurrentControlSet\\Services\\Class\\Modem";
inline constexpr const char* kControlSetClassKey =
    "SYSTEM\\ControlSet001\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}";

// One subkey of a modem class key; a value left unset is absent from the hive.
struct InstalledModem {
    std::string keyName;
    std::optional<std::string> model;
    std::optional<std::string> attachedTo;
};

class ModemRegistry {
public:
    ModemRegistry();
    ~ModemRegistry();
    ModemRegistry(const ModemRegistry&) = delete;
    ModemRegistry& operator=(const ModemRegistry&) = delete;

    // Writes the hive anew with these modems under classKey (none: an empty hive).
    void install(const std::vector<InstalledModem>& modems,
                 const std::string& classKey = kModemClassKey);

private:
    vxtest::TempDir dir_{"vx-modems"};
    std::string path_ = dir_ / "modems.reg";
    std::optional<std::string> saved_;
};

}  // namespace sessiontest
