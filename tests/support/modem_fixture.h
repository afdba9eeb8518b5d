// ModemTest: on top of virtual time and the scripted user, the simulated modem on a port of the
// test's naming, opened by a fresh theLink in SetUp with its echo switched off (as the session
// leaves it), and the application object unless the module brings its own.
//
// WithoutDisplayEnds: the device sees the space that ends a memory display in front of the next
// command line; the lines as the utility meant them leave it out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/afx/win_app.h"
#include "sim/in_process_modem.h"
#include "tests/support/virtual_time_test.h"

namespace vxtest {

// The device the utility's tests run against unless they need another: powered on cold, so that
// the lines come up over a few seconds while the utility watches (the port monitor polls).
sim::DeviceConfig ColdStartDevice();

// The lines with one leading space dropped from each.
std::vector<std::string> WithoutDisplayEnds(std::vector<std::string> lines);

class ModemTest : public VirtualTimeTest {
protected:
    ModemTest(const char* portName, sim::DeviceConfig config);
    void SetUp() override;

    // The command lines the device received since SetUp or the previous call, continuation CRs
    // as empty lines, without the spaces that ended memory displays.
    std::vector<std::string> takeCommandsSent();

    sim::InProcessModem modem;
    std::optional<CWinApp> app;  // unless the module brings its own

private:
    const char* portName_;
    std::size_t commandsTaken_ = 0;
};

}  // namespace vxtest
