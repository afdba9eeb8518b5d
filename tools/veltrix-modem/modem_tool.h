// The veltrix-modem command line: list, add, remove and --help over the registry hive
// ($VELTRIX_REGISTRY or /etc/veltrix/system.reg).
//
// Exit codes: 0 done; 1 the hive could not be read, is malformed (it is then left alone), could
// not be written, or the modem to remove is not there; 2 bad usage.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace veltrix {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// What becomes of the hive a command read once the command is done: freed, or left to the end of
// the process (for a process that ends right after), which costs nothing where freeing 50,000
// modems' keys one by one takes tens of milliseconds.
enum class Release { freed, atExit };

// args without the program name.
int runModemTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 Release release = Release::freed);

}  // namespace veltrix
