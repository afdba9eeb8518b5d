#include <unistd.h>

#include <csignal>
#include <iostream>

#include "platform/ui/end_request.h"
#include "platform/ui/end_signals.h"
#include "tools/veltrix-ctl/ctl_program.h"
#include "tools/veltrix-ctl/exit_status.h"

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
    int status = vxctl::RunCtl(args, env);
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "veltrix-ctl: cannot write the output\n";
        status = vxctl::EXIT_MODEM_FAILED;
    }
    // A request that came after the last wait still ends the program as asked.
    return ui::endRequested() != 0 ? ui::endSignalStatus(ui::endRequested()) : status;
}
