#include "platform/sys/uucp_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/sys/atomic_file.h"
#include "platform/sys/fd.h"

namespace plat {

namespace {

std::string lockName(std::string_view devicePath) {
    const auto slash = devicePath.rfind('/');
    return "LCK.." +
           std::string(slash == std::string_view::npos ? devicePath : devicePath.substr(slash + 1));
}

// What a lock entry tells of its owner.
struct Entry {
    enum Kind { Free, InUse, Stale } kind = Free;
    // A stale lock stays open while it is taken over, so that its inode number cannot be reused
    // by another lock meanwhile and still identifies it.
    UniqueFd stale;
    ino_t inode = 0;
};

// The pid of a lock's content: ASCII digits after blanks, or an old-style binary int; 0 when it
// names none.
pid_t ownerOf(const char* text, std::size_t size) {
    std::size_t i = 0;
    while (i < size && text[i] == ' ') ++i;
    long pid = 0;
    std::size_t digits = 0;
    while (i < size && text[i] >= '0' && text[i] <= '9' && digits < 10) {
        pid = pid * 10 + (text[i++] - '0');
        ++digits;
    }
    // Some programs add their name and user after the pid ("     4711 minicom root\n").
    if (digits > 0 && (i == size || text[i] == ' ' || text[i] == '\n'))
        return pid <= 0x7fffffff ? static_cast<pid_t>(pid) : 0;
    if (size == sizeof(int)) {
        int binary = 0;
        std::memcpy(&binary, text, sizeof binary);
        return binary > 0 ? binary : 0;
    }
    return 0;
}

Entry inspect(const std::string& file) {
    // Non-blocking and never through a link: a FIFO or a link planted here must not hang us.
    UniqueFd fd(retryOnEintr([&] {
        return ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    }));
    if (!fd) return Entry{errno == ENOENT ? Entry::Free : Entry::InUse, UniqueFd(), 0};
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Entry{Entry::InUse, UniqueFd(), 0};
    char text[32];
    const ssize_t n = retryOnEintr([&] { return ::read(fd.get(), text, sizeof text); });
    const pid_t owner = n > 0 ? ownerOf(text, static_cast<std::size_t>(n)) : 0;
    // An owner we cannot name may be alive: only a known dead one makes the lock stale.
    if (owner == 0 || ::kill(owner, 0) == 0 || errno != ESRCH)
        return Entry{Entry::InUse, UniqueFd(), 0};
    return Entry{Entry::Stale, std::move(fd), st.st_ino};
}

// Puts the temporary lock at file: linked when the name is free, swapped for the stale lock
// found otherwise. ERROR_ACCESS_DENIED when another program got there first.
Error place(const std::string& temp, const std::string& file, const Entry& found) {
    if (found.kind == Entry::Stale) {
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), RENAME_EXCHANGE) == 0) {
            struct stat out {};
            if (::lstat(temp.c_str(), &out) == 0 && out.st_ino == found.inode) return ERROR_SUCCESS;
            // Someone replaced the stale lock meanwhile: give theirs back.
            ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), RENAME_EXCHANGE);
            return ERROR_ACCESS_DENIED;
        }
        if (errno == EINVAL || errno == ENOSYS) {
            // No exchange on this file system: remove the stale lock only while it is still the
            // one found stale.
            struct stat now {};
            if (::lstat(file.c_str(), &now) == 0 && now.st_ino == found.inode)
                ::unlink(file.c_str());
        } else if (errno != ENOENT) {
            return errorFromErrno(errno);
        }
    }
    if (::link(temp.c_str(), file.c_str()) == 0) return ERROR_SUCCESS;
    return errno == EEXIST ? ERROR_ACCESS_DENIED : errorFromErrno(errno);
}

// Errors of a directory that takes no file: the next one is tried.
bool directoryRefuses(int err) {
    return err == EACCES || err == EPERM || err == EROFS || err == ENOENT || err == ENOTDIR;
}

}  // namespace

UucpLock::~UucpLock() { release(); }

void UucpLock::release() {
    for (const std::string& p : paths_) ::unlink(p.c_str());
    paths_.clear();
}

std::vector<std::string> UucpLock::systemDirectories() { return {"/var/lock", "/run/lock"}; }

Error UucpLock::acquire(const std::vector<std::string>& directories,
                        const std::vector<std::string>& devicePaths) {
    std::vector<std::string> names;
    for (const std::string& d : devicePaths) {
        const std::string name = lockName(d);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    for (const std::string& name : names) {
        if (const Error e = acquireName(directories, name); e != ERROR_SUCCESS) {
            release();
            return e;
        }
    }
    return ERROR_SUCCESS;
}

Error UucpLock::acquireName(const std::vector<std::string>& directories, const std::string& name) {
    std::vector<Entry> found;
    for (const std::string& dir : directories) {
        found.push_back(inspect(dir + "/" + name));
        if (found.back().kind == Entry::InUse) return ERROR_ACCESS_DENIED;
    }
    char content[16];
    const int len = std::snprintf(content, sizeof content, "%10d\n", static_cast<int>(::getpid()));
    for (std::size_t i = 0; i < directories.size(); ++i) {
        std::string temp;
        UniqueFd fd = createTemporaryFile(directories[i], name, 0644, temp);
        if (!fd) {
            if (directoryRefuses(errno)) continue;
            return errorFromErrno(errno);
        }
        int err = writeAll(fd.get(), content, static_cast<std::size_t>(len));
        // Readable by every program that checks it, whatever our umask.
        if (err == 0 && ::fchmod(fd.get(), 0644) != 0) err = errno;
        if (err == 0 && ::close(fd.release()) != 0) err = errno;
        const std::string file = directories[i] + "/" + name;
        const Error e = err != 0 ? errorFromErrno(err) : place(temp, file, found[i]);
        ::unlink(temp.c_str());
        if (e != ERROR_SUCCESS) return e;
        paths_.push_back(file);
        return ERROR_SUCCESS;
    }
    return ERROR_SUCCESS;
}

}  // namespace plat
