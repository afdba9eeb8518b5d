// Which port a run talks to: the modem as the hive lists it, or a port given.
//
// FindModemPort(model, port, ...): a port given is taken as it is (a COM name or a device path).
// Otherwise the installed modems are read as the selection dialog reads them; with a model name
// the last modem of exactly that model is taken (as the dialog picks among equal lines), without
// one the only modem installed. Gives the port, or the failure: no modem installed or none of
// that model (no-modem), several installed and none named (several-modems).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/veltrix-ctl/failure_record.h"

namespace vxctl {

struct ModemTarget {
    std::string model;  // empty for a port given directly
    std::string port;
};

// An installed modem as the selection dialog reads it: its key in the hive, model and port.
struct InstalledModem {
    std::string key;
    std::string model;
    std::string port;
};

// The installed modems in the order the hive lists them; none when no class key opens.
std::vector<InstalledModem> InstalledModems();

std::optional<Failure> FindModemPort(const std::string& model, const std::string& port,
                                     ModemTarget& target);

}  // namespace vxctl
