// Starting another program, as the system does with ShellExecuteA.
#pragma once

#include <string>
#include <vector>

namespace plat {

inline constexpr int SE_ERR_FNF = 2;           // the program is not there
inline constexpr int SE_ERR_PNF = 3;           // its folder is not there
inline constexpr int SE_ERR_ACCESSDENIED = 5;  // it may not be run
inline constexpr int SE_ERR_OOM = 8;           // no memory or process slots
inline constexpr int SE_ERR_BAD_FORMAT = 11;   // not a program the system can run
inline constexpr int SE_ERR_SHARE = 26;        // never given here; callers still map it
inline constexpr int SE_ERR_DDEBUSY = 30;      // never given here; callers still map it
inline constexpr int SE_ERR_NOASSOC = 31;      // any other failure to start it
inline constexpr int SE_ERR_DLLNOTFOUND = 32;  // never given here; callers still map it
inline constexpr int SE_STARTED = 42;          // started (any value above 32 means success)

// Starts program with args, detached: in its own session, outliving us, never our zombie, with
// stdin, stdout and stderr on /dev/null and no shell in between. A program without "/" is looked
// up in PATH. Returns a value above 32 once the program runs, else one of the codes above, which
// the child reports before exec fails.
int shellExecute(const std::string& program, const std::vector<std::string>& args);

}  // namespace plat
