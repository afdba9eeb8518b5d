#include "platform/sys/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/sys/fd.h"

extern char** environ;

namespace plat {

namespace {

int codeFor(int err) {
    switch (err) {
        case ENOENT:
            return SE_ERR_FNF;
        case ENOTDIR:
            return SE_ERR_PNF;
        case EACCES:
        case EPERM:
        case EISDIR:
            return SE_ERR_ACCESSDENIED;
        case ENOMEM:
        case EAGAIN:
        case EMFILE:
        case ENFILE:
            return SE_ERR_OOM;
        case ENOEXEC:
        case ELIBBAD:
            return SE_ERR_BAD_FORMAT;
        default:
            return SE_ERR_NOASSOC;
    }
}

// Where exec should try the program, in order (PATH's rules; an empty entry is the current folder).
std::vector<std::string> candidates(const std::string& program) {
    if (program.find('/') != std::string::npos) return {program};
    const char* path = std::getenv("PATH");
    const std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = dirs.find(':', start);
        const std::string dir =
            dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        out.push_back((dir.empty() ? "." : dir) + "/" + program);
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return out;
}

// Closes every descriptor from first up, except keep.
void closeFrom(int first, int keep) {
    if (keep >= first) {
        if (keep > first)
            ::close_range(static_cast<unsigned>(first), static_cast<unsigned>(keep - 1), 0);
        first = keep + 1;
    }
    ::close_range(static_cast<unsigned>(first), ~0U, 0);
}

// The grandchild: only async-signal-safe calls from here on. Reports errno on the pipe if no
// candidate could be run.
[[noreturn]] void runProgram(int report, const std::vector<std::string>& paths, char* const* argv) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) signal(sig, SIG_DFL);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        for (int fd = 0; fd < 3; ++fd) ::dup2(null, fd);
        if (null > 2) ::close(null);
    }
    // Nothing else of ours goes along (the terminal above all), whether or not it was opened
    // close-on-exec; the report pipe closes itself on exec.
    closeFrom(3, report);
    int err = ENOENT;
    bool denied = false;
    for (const std::string& p : paths) {
        ::execve(p.c_str(), argv, environ);
        err = errno;
        if (err == EACCES) denied = true;
        // As execvp does: keep looking only past entries where the program is not.
        if (err != ENOENT && err != ENOTDIR && err != EACCES) break;
    }
    if (denied && (err == ENOENT || err == ENOTDIR)) err = EACCES;
    const ssize_t ignored = ::write(report, &err, sizeof err);
    (void)ignored;
    _exit(127);
}

}  // namespace

int shellExecute(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty()) return SE_ERR_FNF;
    // Everything the children need is built before fork: after it only async-signal-safe calls.
    const std::vector<std::string> paths = candidates(program);
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return codeFor(errno);
    UniqueFd readEnd(fds[0]);
    UniqueFd writeEnd(fds[1]);

    // Double fork: the middle child exits at once, so the program is init's child, never our
    // zombie, whatever we do with SIGCHLD.
    const pid_t middle = ::fork();
    if (middle < 0) return codeFor(errno);
    if (middle == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild < 0) {
            const int err = errno;
            const ssize_t ignored = ::write(writeEnd.get(), &err, sizeof err);
            (void)ignored;
            _exit(1);
        }
        if (grandchild > 0) _exit(0);
        runProgram(writeEnd.get(), paths, argv.data());
    }
    writeEnd.reset();
    // ECHILD when SIGCHLD is ignored: the middle child was reaped for us.
    retryOnEintr([&] { return ::waitpid(middle, nullptr, 0); });

    int err = 0;
    const ssize_t n = retryOnEintr([&] { return ::read(readEnd.get(), &err, sizeof err); });
    if (n == 0) return SE_STARTED;  // closed by a successful exec
    if (n != static_cast<ssize_t>(sizeof err)) return SE_ERR_NOASSOC;
    if (err == ENOENT && program.find('/') != std::string::npos) {
        // Tell a missing folder from a missing program.
        const std::string dir = program.substr(0, program.rfind('/'));
        struct stat st {};
        if (!dir.empty() && ::stat(dir.c_str(), &st) != 0) return SE_ERR_PNF;
    }
    return codeFor(err);
}

}  // namespace plat
