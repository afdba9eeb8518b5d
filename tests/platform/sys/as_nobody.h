// Runs an attacker's step as an unprivileged user (nobody's uid and gid, no groups), for tests of
// what root's programs do with files that others planted. Such tests run only as root.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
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

struct NobodysRun {
    int status = -1;   // fn's status; -1 when the child could not become nobody or was killed
    std::string text;  // what fn gave back
};

// Runs fn in a child process as nobody (killed after 5 s, so that a hang fails the test).
inline NobodysRun runAsNobody(const std::function<NobodysRun()>& fn) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        ::alarm(5);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            _exit(255);
        const NobodysRun run = fn();
        if (::write(out[1], run.text.data(), run.text.size()) < 0) _exit(255);
        _exit(run.status);
    }
    ::close(out[1]);
    NobodysRun result;
    char buf[512];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        result.text.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
        WEXITSTATUS(status) != 255) {
        result.status = WEXITSTATUS(status);
    }
    return result;
}

}  // namespace plat::testing_support
