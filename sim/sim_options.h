// The command line of veltrix-sim.
//
// parseOptions() reads the arguments (without the program name) with getopt_long's rules: long
// options take their value as "--opt value" or "--opt=value" and may be abbreviated. It returns
// Parsed::run, Parsed::help for --help (-h), Parsed::version for --version (-V), or
// Parsed::error with error set to one line that names the fault and ends with a pointer to
// --help; options is then partly filled and must not be used. usage() is the --help text.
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

enum class Parsed { run, help, version, error };

Parsed parseOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error);
std::string usage();

}  // namespace sim
