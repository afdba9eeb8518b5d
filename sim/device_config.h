// What kind of device and network the simulator plays: fixed for the life of a device.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace sim {

// The modem's clock setting at power-on (no year, no seconds: the device keeps none).
struct ClockSetting {
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
};

struct DeviceConfig {
    // Follow the host's speed, as adapters that detect it from the "AT" prefix do: the device
    // answers at each of 115200, 57600 and 19200 bit/s.
    bool autobaud = true;
    // Without autobaud, the only speed the device's port runs at: 115200, 57600 or 19200 bit/s;
    // with it, the speed until the host sets one.
    std::uint32_t speed = 115200;
    // A model without the clock answers "ERROR" to every clock command.
    bool hasClock = true;
    // Where the clock starts; unset, the adapters take the calendar time of their clock.
    bool clockStartSet = false;
    ClockSetting clockStart;
    // The number under which the device's own analogue (POTS) port answers a call.
    std::string potsNumber = "5551236";
    // Lines the device has: a missing one is flagged in the status bytes and never comes up.
    std::array<bool, 2> linePresent{true, true};
    // No network on the S/T interface: layer 1 waits for activation for ever.
    bool network = true;
    // The network's SPID for each line; the network accepts a line's SPID only when it matches.
    std::array<std::string, 2> networkSpids{"01555123400", "01555123500"};
    // The network refuses every SPID.
    bool wrongSpid = false;
    // Power on with the interface down, the lines coming up over a few seconds; otherwise the
    // device starts as one that has been on for a while, its lines as far up as they get.
    bool coldStart = false;
    // Time the device takes to answer a command line.
    std::uint32_t responseMs = 2;
    // File holding the stored profile across restarts; empty: the profile lives only in memory.
    std::string stateFile;
};

}  // namespace sim
