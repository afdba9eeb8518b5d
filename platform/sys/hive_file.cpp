#include "platform/sys/hive_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/atomic_file.h"
#include "platform/sys/clock.h"

namespace plat {

namespace {

// How often a held hive lock is tried again.
constexpr std::uint32_t kPollMs = 100;

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the folder and its missing parents with mode 0755 whatever the umask, so that every
// user can read the hive; for root, refuses a folder that others could swap the hive in.
Error prepareFolder(const std::string& hivePath) {
    const std::string folder = folderOf(hivePath);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        if (errno != ENOENT) return errorFromErrno(errno);
        if (const Error e = prepareFolder(folder); e != ERROR_SUCCESS) return e;
        if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return errorFromErrno(errno);
        if (::chmod(folder.c_str(), 0755) != 0 || ::stat(folder.c_str(), &st) != 0)
            return errorFromErrno(errno);
    }
    if (!S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
    if (::geteuid() == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return ERROR_INVALID_SECURITY_DESCR;
    return ERROR_SUCCESS;
}

}  // namespace

Error loadHiveFile(const std::string& path, HiveFile& out) {
    UniqueFd fd(retryOnEintr([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }));
    if (!fd) {
        if (errno == ENOENT) {
            out = HiveFile{};
            return ERROR_SUCCESS;
        }
        return errorFromErrno(errno);
    }
    // Read in place, into room for the whole file and a block more, so that a file that grows
    // meanwhile is still read to its end.
    constexpr std::size_t kBlock = 65536;
    struct stat st {};
    const std::size_t expected =
        ::fstat(fd.get(), &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    std::string text(expected + kBlock, '\0');
    std::size_t length = 0;
    for (;;) {
        if (text.size() - length < kBlock) text.resize(text.size() * 2);
        const ssize_t n = retryOnEintr(
            [&] { return ::read(fd.get(), text.data() + length, text.size() - length); });
        if (n < 0) return errorFromErrno(errno);
        if (n == 0) break;
        length += static_cast<std::size_t>(n);
    }
    text.resize(length);
    out = parseHive(text, path);
    return ERROR_SUCCESS;
}

Error saveHiveFile(const std::string& path, const HiveFile& hive) {
    if (const Error e = prepareFolder(path); e != ERROR_SUCCESS) return e;
    ReplaceOptions options;
    // Readable by every user of the panel, whatever the umask.
    options.umaskApplies = false;
    options.keepOwnerAndMode = true;
    options.refuseLink = true;
    return replaceFile(path, formatHive(hive), options).error;
}

Error HiveLock::acquire(const std::string& hivePath) {
    if (const Error e = prepareFolder(hivePath); e != ERROR_SUCCESS) return e;
    const std::string file = fileFor(hivePath);
    UniqueFd fd(retryOnEintr([&] {
        return ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    }));
    if (!fd) return errno == ELOOP ? ERROR_STOPPED_ON_SYMLINK : errorFromErrno(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return errorFromErrno(errno);
    if (!S_ISREG(st.st_mode)) return ERROR_ACCESS_DENIED;
    // flock needs no write access: a lock file others may open is a lock others may hold.
    if ((st.st_mode & 07777) != 0600 && ::fchmod(fd.get(), 0600) != 0) return errorFromErrno(errno);
    struct stat hive {};
    if (::lstat(hivePath.c_str(), &hive) != 0 || !S_ISREG(hive.st_mode)) {
        hive.st_uid = ::geteuid();
        hive.st_gid = ::getegid();
    }
    if ((st.st_uid != hive.st_uid || st.st_gid != hive.st_gid) &&
        ::fchown(fd.get(), hive.st_uid, hive.st_gid) != 0) {
        return errorFromErrno(errno);
    }
    const std::uint64_t deadline = clock().monotonicMs() + kWaitMs;
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return errorFromErrno(errno);
        if (clock().monotonicMs() >= deadline) return ERROR_TIMEOUT;
        clock().sleepMs(kPollMs);
    }
    fd_ = std::move(fd);
    return ERROR_SUCCESS;
}

}  // namespace plat
