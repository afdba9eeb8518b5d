// The command line of veltrix-sim.
//
// parseOptions() fills options from the arguments (without the program name) and returns
// Parsed::run, Parsed::help for --help, or Parsed::error with error set; options is then
// partly filled and must not be used. usage() is the --help text.
#pragma once

#include <string>
#include <vector>

#include "sim/device_config.h"
#include "sim/faults.h"

namespace sim {

struct SimOptions {
    std::string link;            // where the symlink to the pseudo-terminal goes
    std::string transcriptPath;  // empty: no transcript file
    bool watchStdin = true;      // end when stdin (a pipe or socket) is closed
    DeviceConfig config;
    Faults faults;
};

enum class Parsed { run, help, error };

Parsed parseOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error);
std::string usage();

}  // namespace sim
