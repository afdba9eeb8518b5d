/*
 * Hands the arguments after the program name to runModemTool, then flushes stdout so that a failed
 * write overrides the returned status.
 */
#include <iostream>

#include "tools/veltrix-modem/modem_tool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = veltrix::runModemTool(args, std::cout, std::cerr, veltrix::Release::atExit);
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "veltrix-modem: cannot write the output\n";
        return veltrix::kExitFailed;
    }
    return status;
}
