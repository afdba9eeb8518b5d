#include "platform/sys/hive_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/atomic_file.h"

namespace plat {

namespace {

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
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = retryOnEintr([&] { return ::read(fd.get(), buf, sizeof buf); });
        if (n < 0) return errorFromErrno(errno);
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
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
    const std::string file = hivePath + ".lock";
    UniqueFd fd(retryOnEintr([&] {
        return ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    }));
    if (!fd) return errno == ELOOP ? ERROR_STOPPED_ON_SYMLINK : errorFromErrno(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return errorFromErrno(errno);
    if (!S_ISREG(st.st_mode)) return ERROR_ACCESS_DENIED;
    if (retryOnEintr([&] { return ::flock(fd.get(), LOCK_EX); }) != 0) return errorFromErrno(errno);
    fd_ = std::move(fd);
    return ERROR_SUCCESS;
}

}  // namespace plat
