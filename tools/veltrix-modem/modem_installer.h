// The installed modems in a registry hive: the subkeys 0000, 0001, ... of
// HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\Class\Modem, each with "Model" and
// "AttachedTo", and the COM names of device paths in
// HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM (value name = device path, data = "COMn").
//
// Operations change only these keys and leave everything else in the hive as it is. On failure
// they return false with a message in error and leave the hive unchanged.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/hive_file.h"

namespace veltrix {

inline constexpr const char* kModemClassKey =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Class\\Modem";
inline constexpr const char* kSerialCommKey = "HKEY_LOCAL_MACHINE\\HARDWARE\\DEVICEMAP\\SERIALCOMM";
// The system reads "Model" into 256 bytes and "AttachedTo" into 12, each with its terminator.
inline constexpr std::size_t kMaxModelLength = 255;
inline constexpr std::size_t kMaxPortLength = 11;

struct InstalledModem {
    std::string key;  // "0000"
    std::string model;
    std::string attachedTo;  // "COM3"
    std::string device;      // the device path SERIALCOMM gives for attachedTo, or ""
};

class ModemInstaller {
public:
    explicit ModemInstaller(plat::HiveFile& hive) : hive_(hive) {}

    // The modems in subkey order; forEach hands them to fn one at a time, without gathering them.
    std::vector<InstalledModem> list() const;
    void forEach(const std::function<void(const InstalledModem&)>& fn) const;
    // Installs a modem on port: "COMn" is stored as given; anything else is a device path
    // (a bare name means /dev/<name>), which gets its COM name from SERIALCOMM or the first
    // free one. A model name that is already installed is refused unless allowSameModel: the
    // utility's selection finds a modem by its name and takes the last match, so the first
    // would be unreachable. Fills installed with what was written; its device is the path the
    // COM name stands for ("" for a COM name SERIALCOMM does not map).
    bool add(const std::string& model, const std::string& port, bool allowSameModel,
             InstalledModem& installed, std::string& error);
    // Removes the modem's subkey, and its SERIALCOMM entry when no other modem uses that COM name.
    bool remove(const std::string& key, std::string& error);

private:
    std::string comNameFor(const std::string& devicePath);
    std::string freeSubkeyName() const;

    plat::HiveFile& hive_;
};

}  // namespace veltrix
