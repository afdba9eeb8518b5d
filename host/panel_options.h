// The command line of veltrix-panel.
//
// ParsePanelOptions(args) reads the arguments after the program name: --help (or -h) and --open;
// anything else is an error, named in error. UsageText() is what --help prints: how to use the
// program, the files it reads and writes and the environment variables that move them.
#pragma once

#include <string>
#include <vector>

struct PanelOptions {
    bool help = false;
    bool open = false;
    std::string error;  // empty when the arguments were understood
};

PanelOptions ParsePanelOptions(const std::vector<std::string>& args);
std::string UsageText();
