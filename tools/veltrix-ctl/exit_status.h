// veltrix-ctl's exit statuses.
#pragma once

namespace vxctl {

inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_MODEM_FAILED = 1;  // the modem refused or did not answer
inline constexpr int EXIT_USAGE = 2;         // the command line, or the settings it asks for
inline constexpr int EXIT_PORT_REFUSED = 3;  // the port is in use or not permitted
inline constexpr int EXIT_NO_MODEM = 4;      // no such modem or port

}  // namespace vxctl
