#include <unistd.h>

#include <csignal>
#include <iostream>

#include "tools/veltrix-ctl/ctl_program.h"
#include "tools/veltrix-ctl/exit_status.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

}  // namespace

int main(int argc, char** argv) {
    // Ctrl+C ends a watch between two polls, so the session still closes as it should.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    vxctl::CtlEnvironment env{std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1,
                              [] { return interrupted != 0; }};
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = vxctl::RunCtl(args, env);
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "veltrix-ctl: cannot write the output\n";
        return vxctl::EXIT_MODEM_FAILED;
    }
    return status;
}
