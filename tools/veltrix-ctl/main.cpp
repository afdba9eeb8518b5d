#include <unistd.h>

#include <csignal>
#include <iostream>

#include "platform/ui/end_signals.h"
#include "tools/veltrix-ctl/ctl_program.h"

namespace {

// The first end signal unwinds the command, which gives the modem its echo back, closes the port
// and removes its lock. A reader gone (| head) is a failed write, reported, not a death that
// leaves the lock.
void HandleSignals() {
    ui::requestEndOnSignals();
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
    HandleSignals();
    vxctl::CtlEnvironment env{std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1};
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vxctl::RunCtl(args, env);
}
