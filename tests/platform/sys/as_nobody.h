// Runs an attacker's step as an unprivileged user (nobody's uid and gid, no groups), for tests of
// what root's programs do with files that others planted. Such tests run only as root.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace plat::testing_support {

inline constexpr unsigned kNobody = 65534;

inline bool runningAsRoot() { return ::geteuid() == 0; }

// The shell command's exit status when run as nobody, -1 when it could not be run.
inline int runAsNobody(const std::string& command) {
    const std::string line = "setpriv --reuid=" + std::to_string(kNobody) +
                             " --regid=" + std::to_string(kNobody) + " --clear-groups sh -c '" +
                             command + "'";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace plat::testing_support
