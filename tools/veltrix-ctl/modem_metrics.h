// One modem's reading as Prometheus metrics, every sample labelled with the modem's model and
// port (the model "" for a port given directly, both "" when no modem is installed).
//
// AddModemMetrics(out, reading) adds veltrix_scrape_success (1 read, 0 failed, then with the
// failure's kind as the label kind) and veltrix_reading_timestamp_seconds; for a modem read, also
// layer 1 and each line's layers 2 and 3 as the modem's state code and as _up (the Port
// Monitor's lights: what the JSON of status calls up), whether the modem has the line, the
// switch type (an _info with its code and name), link diagnostics and, for a modem with a
// clock, whether the clock is in step. A line the modem lacks has no state codes; its layers are
// never up. A state code that is not two hexadecimal digits reads -1.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "diag/port_status.h"
#include "tools/veltrix-ctl/exposition.h"
#include "tools/veltrix-ctl/modem_target.h"

namespace vxctl {

struct ModemReading {
    ModemTarget target;
    std::int64_t time = 0;  // seconds since the epoch, when the modem was read or tried
    std::string failure;    // the failure's kind; "" when the modem was read
    // What was read.
    std::uint32_t switchCode = 0;  // 0 for none of the list
    std::string switchName;
    bool linkDiagnostics = false;
    std::optional<bool> clockInStep;  // none without a clock
    std::array<bool, 2> linePresent{true, true};
    PortCodes codes;
    PortStatus status;
};

void AddModemMetrics(Exposition& out, const ModemReading& reading);

}  // namespace vxctl
