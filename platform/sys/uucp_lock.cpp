#include "platform/sys/uucp_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/sys/atomic_file.h"
#include "platform/sys/fd.h"
#include "platform/sys/notes.h"

namespace plat {

namespace {

// A lock's name, and whether it decides: a lock held under it refuses the port.
struct LockName {
    std::string name;
    bool decides = true;
};

// The names serial programs give a path's lock: its basename (most of them), and its path below
// /dev with "/" as "_" (minicom, for a port named by a nested path such as
// /dev/serial/by-id/...). A link's basename decides nothing.
std::vector<LockName> lockNames(std::string_view path, bool isLink) {
    const auto slash = path.rfind('/');
    std::vector<LockName> names{
        {"LCK.." + std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)),
         !isLink}};
    constexpr std::string_view kDev = "/dev/";
    if (path.starts_with(kDev) && slash > kDev.size()) {
        std::string below(path.substr(kDev.size()));
        std::replace(below.begin(), below.end(), '/', '_');
        names.push_back({"LCK.." + below, true});
    }
    return names;
}

thread_local std::optional<PortHolder> lastHolder;

// The program of a live process as the system names it; "" where it does not show it.
std::string programOf(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string program;
    std::getline(comm, program);
    return program;
}

// What a lock entry tells of its owner.
struct Entry {
    enum Kind { Free, InUse, Stale } kind = Free;
    // A stale lock stays open while it is taken over, so that its inode number cannot be reused
    // by another lock meanwhile and still identifies it.
    UniqueFd stale;
    ino_t inode = 0;
    pid_t owner = 0;  // of a stale lock, or the live one of a lock in use
    // For an entry in use that no live program holds: what stands there, for the note.
    std::string unjudged;
};

// Who may remove the entry at file: its owner, or root.
std::string removers(const std::string& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || st.st_uid == 0) return "root";
    const passwd* pw = ::getpwuid(st.st_uid);
    return (pw != nullptr ? std::string(pw->pw_name) : "user " + std::to_string(st.st_uid)) +
           " or root";
}

// Refused for a lock nobody alive holds: the person is told what is there and who can clear it.
void noteUnjudged(const std::string& file, const std::string& what) {
    leaveNote(file + " " + what + "; the port stays refused until " + removers(file) +
              " removes it");
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    return "not a regular file";
}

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

Entry inUse(std::string unjudged) {
    Entry e;
    e.kind = Entry::InUse;
    e.unjudged = std::move(unjudged);
    return e;
}

std::string notALock(mode_t mode) {
    return std::string("is ") + kindOf(mode) + ", not a lock file";
}

Entry inspect(const std::string& file) {
    // Non-blocking and never through a link: a FIFO or a link planted here must not hang us.
    UniqueFd fd(retryOnEintr([&] {
        return ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    }));
    struct stat st {};
    if (!fd) {
        if (errno == ENOENT) return Entry();
        const bool other = ::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
        return inUse(other ? notALock(st.st_mode) : "");
    }
    if (::fstat(fd.get(), &st) != 0) return inUse("");
    if (!S_ISREG(st.st_mode)) return inUse(notALock(st.st_mode));
    char text[32];
    const ssize_t n = retryOnEintr([&] { return ::read(fd.get(), text, sizeof text); });
    const pid_t owner = n > 0 ? ownerOf(text, static_cast<std::size_t>(n)) : 0;
    // An owner we cannot name may be alive: only a known dead one makes the lock stale.
    if (owner == 0) return inUse(n == 0 ? "is empty" : "names no process it belongs to");
    if (::kill(owner, 0) == 0 || errno != ESRCH) {
        Entry live = inUse("");
        live.owner = owner;
        return live;
    }
    Entry e;
    e.kind = Entry::Stale;
    e.stale = std::move(fd);
    e.inode = st.st_ino;
    e.owner = owner;
    return e;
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
    lastHolder.reset();
    std::vector<LockName> names;
    for (std::size_t i = 0; i < devicePaths.size(); ++i) {
        for (LockName& name : lockNames(devicePaths[i], i > 0)) {
            const auto same = std::find_if(names.begin(), names.end(), [&name](const LockName& n) {
                return n.name == name.name;
            });
            if (same == names.end()) {
                names.push_back(std::move(name));
            } else {
                // The device's name is also a link's: it decides.
                same->decides = same->decides || name.decides;
            }
        }
    }
    for (const LockName& name : names) {
        if (const Error e = acquireName(directories, name.name, name.decides); e != ERROR_SUCCESS) {
            release();
            return e;
        }
    }
    return ERROR_SUCCESS;
}

std::optional<PortHolder> lastPortHolder() { return lastHolder; }

Error UucpLock::acquireName(const std::vector<std::string>& directories, const std::string& name,
                            bool decides) {
    std::vector<Entry> found;
    for (const std::string& dir : directories) {
        found.push_back(inspect(dir + "/" + name));
        if (found.back().kind != Entry::InUse) continue;
        // Another port's, perhaps: the names that decide are checked on their own.
        if (!decides) return ERROR_SUCCESS;
        const std::string file = dir + "/" + name;
        if (const pid_t owner = found.back().owner; owner != 0) {
            lastHolder = PortHolder{owner, programOf(owner)};
            leaveNote(file + " is held by process " + std::to_string(owner) +
                      (lastHolder->program.empty() ? "" : " (" + lastHolder->program + ")"));
        } else if (!found.back().unjudged.empty()) {
            noteUnjudged(file, found.back().unjudged);
        }
        return ERROR_ACCESS_DENIED;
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
        errno = 0;  // what place() leaves tells why it failed
        const Error e = err != 0 ? errorFromErrno(err) : place(temp, file, found[i]);
        const int placeErr = errno;
        ::unlink(temp.c_str());
        // Not made under a name that decides nothing (taken meanwhile, or a stale lock we may not
        // replace): the port is not refused for it.
        if (e != ERROR_SUCCESS && !decides) return ERROR_SUCCESS;
        // A stale lock in a sticky folder (/run/lock) can be taken over by its owner and root
        // only.
        if (e != ERROR_SUCCESS && err == 0 && found[i].kind == Entry::Stale &&
            (placeErr == EPERM || placeErr == EACCES)) {
            noteUnjudged(
                file, "is left by process " + std::to_string(found[i].owner) + ", which has ended");
        }
        if (e != ERROR_SUCCESS) return e;
        paths_.push_back(file);
        return ERROR_SUCCESS;
    }
    return ERROR_SUCCESS;
}

}  // namespace plat
