#include "platform/sys/uucp_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/sys/fd.h"

namespace plat {

namespace {

std::string lockName(std::string_view devicePath)
{
    const auto slash = devicePath.rfind('/');
    return "LCK.." + std::string(slash == std::string_view::npos ? devicePath : devicePath.substr(slash + 1));
}

// The pid in a lock file (ASCII, as "%10d\n"), or 0 when there is none to read.
pid_t lockOwner(const std::string& file)
{
    const int fd = retryOnEintr([&] { return ::open(file.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0) return 0;
    char text[32] = {};
    const ssize_t n = retryOnEintr([&] { return ::read(fd, text, sizeof text - 1); });
    ::close(fd);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return end != text && pid > 0 && pid <= 0x7fffffff ? static_cast<pid_t>(pid) : 0;
}

bool processAlive(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// True when a live process holds the lock; a stale one is removed.
bool heldByLiveProcess(const std::string& file)
{
    if (::access(file.c_str(), F_OK) != 0) return false;
    const pid_t owner = lockOwner(file);
    if (owner != 0 && processAlive(owner)) return true;
    ::unlink(file.c_str());
    return false;
}

}  // namespace

UucpLock::~UucpLock()
{
    if (!path_.empty()) ::unlink(path_.c_str());
}

std::vector<std::string> UucpLock::systemDirectories()
{
    return {"/var/lock", "/run/lock"};
}

Error UucpLock::acquire(const std::vector<std::string>& directories, std::string_view devicePath)
{
    const std::string name = lockName(devicePath);
    for (const std::string& dir : directories) {
        if (heldByLiveProcess(dir + "/" + name)) return ERROR_ACCESS_DENIED;
    }
    char content[16];
    const int len = std::snprintf(content, sizeof content, "%10d\n", static_cast<int>(::getpid()));
    for (const std::string& dir : directories) {
        const std::string file = dir + "/" + name;
        const int fd = retryOnEintr([&] { return ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); });
        if (fd < 0) {
            // Another program took it between our check and our create.
            if (errno == EEXIST && heldByLiveProcess(file)) return ERROR_ACCESS_DENIED;
            continue;
        }
        const bool written = writeAll(fd, content, static_cast<std::size_t>(len)) == 0;
        ::close(fd);
        if (!written) {
            ::unlink(file.c_str());
            continue;
        }
        path_ = file;
        return ERROR_SUCCESS;
    }
    return ERROR_SUCCESS;
}

}  // namespace plat
