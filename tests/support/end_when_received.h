// Asks the program to end with a signal as soon as the simulated modem has received a command
// line, as a person presses Ctrl+C or a kill comes while that command waits for its answer.
// Looked at every millisecond of virtual time, for at most a minute.
#pragma once

#include <string>

#include "platform/sys/virtual_clock.h"
#include "sim/in_process_modem.h"

namespace vxtest {

void EndWhenReceived(plat::VirtualClock& clock, sim::InProcessModem& modem,
                     const std::string& command, int signal);

}  // namespace vxtest
