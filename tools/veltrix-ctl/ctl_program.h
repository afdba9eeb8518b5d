// The veltrix-ctl command line: [--modem MODEL | --port NAME] [--json] COMMAND [ARGS], --help,
// --version. RunCtl takes the arguments without the program name and returns the exit status
// (tools/veltrix-ctl/exit_status.h); UsageText() is what --help prints.
#pragma once

#include <string>
#include <vector>

#include "tools/veltrix-ctl/ctl_command.h"

namespace vxctl {

int RunCtl(const std::vector<std::string>& args, CtlEnvironment& env);
std::string UsageText();

}  // namespace vxctl
