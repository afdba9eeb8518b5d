// The command line of veltrix-panel.
//
// ParsePanelOptions(args) reads the arguments after the program name with getopt_long's rules:
// --help (-h), --version (-V) and --open, long options also abbreviated; anything else is an
// error, named in error in one line that ends with a pointer to --help. UsageText() is what
// --help prints: how to use the program, its keys, exit status, the files it reads and writes
// and the environment variables that move them.
#pragma once

#include <string>
#include <vector>

struct PanelOptions {
    bool help = false;
    bool version = false;
    bool open = false;
    std::string error;  // empty when the arguments were understood
};

PanelOptions ParsePanelOptions(const std::vector<std::string>& args);
std::string UsageText();
