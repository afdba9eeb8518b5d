#include "platform/sys/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>

#include "platform/sys/clock.h"
#include "platform/sys/fd.h"

namespace plat {

namespace {

struct Target {
    std::string path;
    std::string dir;
    std::string name;
};

// The last "/" or "\" ends the directory; a backslash in the directory's own name is a character
// of that name.
Target splitPath(std::string_view path) {
    Target t{std::string(path), ".", std::string(path)};
    const auto cut = path.find_last_of("/\\");
    if (cut != std::string_view::npos) {
        t.dir = cut == 0 ? "/" : std::string(path.substr(0, cut));
        t.name = std::string(path.substr(cut + 1));
        t.path = (cut == 0 ? "" : t.dir) + "/" + t.name;
    }
    return t;
}

// What may stand at the path before it is replaced; 0 when it may be replaced.
Error checkExisting(const Target& t, const ReplaceOptions& options, struct stat& old,
                    bool& exists) {
    exists = ::lstat(t.path.c_str(), &old) == 0;
    if (!exists) return errno == ENOENT ? ERROR_SUCCESS : errorFromErrno(errno);
    if (S_ISDIR(old.st_mode)) return ERROR_DIRECTORY;
    if (S_ISLNK(old.st_mode) && options.refuseLink) return ERROR_STOPPED_ON_SYMLINK;
    // A write-protected file stays, as an open for writing would leave it; its mode holds for
    // root too, whom access() would let through.
    if (S_ISREG(old.st_mode) && (old.st_mode & 0222) == 0) return ERROR_ACCESS_DENIED;
    if (S_ISREG(old.st_mode) && ::access(t.path.c_str(), W_OK) != 0) return errorFromErrno(errno);
    return ERROR_SUCCESS;
}

// Gives the new file the old file's owner and mode where asked, or the mode asked for: 0 or an
// errno.
int giveOwnerAndMode(int fd, const ReplaceOptions& options, const struct stat* old) {
    if (options.keepOwnerAndMode && old != nullptr) {
        if (::fchown(fd, old->st_uid, old->st_gid) != 0) return errno;
        if (::fchmod(fd, old->st_mode & 0666) != 0) return errno;
    } else if (!options.umaskApplies && ::fchmod(fd, static_cast<mode_t>(options.newMode)) != 0) {
        return errno;
    }
    return 0;
}

// Writes from the start, cut to the text, flushed: 0 or an errno.
int rewrite(int fd, std::string_view text) {
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) return errno;
    if (const int err = writeAll(fd, text.data(), text.size()); err != 0) return err;
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Whether the existing file may be written through: with a single link it is only itself;
// other hard links only nobody else can have made (the folder is the caller's or root's, and
// no one else may write it).
bool mayWriteInPlace(const Target& t, const struct stat& old) {
    if (old.st_nlink <= 1) return true;
    struct stat dir {};
    return ::stat(t.dir.c_str(), &dir) == 0 && (dir.st_uid == ::geteuid() || dir.st_uid == 0) &&
           (dir.st_mode & 022) == 0;
}

// The old file written in place, the same one that was checked (never what a link points to);
// its old text is put back when the new one cannot be written.
ReplaceResult writeInPlace(const Target& t, std::string_view text, const struct stat& old) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    UniqueFd fd(retryOnEintr([&] { return ::open(t.path.c_str(), O_RDWR | kFlags); }));
    // A file the caller may write but not read is written without a way back.
    if (!fd && errno == EACCES)
        fd = UniqueFd(retryOnEintr([&] { return ::open(t.path.c_str(), O_WRONLY | kFlags); }));
    if (!fd) return {errorFromErrno(errno), false};
    struct stat now {};
    if (::fstat(fd.get(), &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != old.st_dev ||
        now.st_ino != old.st_ino) {
        return {ERROR_ACCESS_DENIED, false};
    }
    std::string previous;
    char chunk[4096];
    ssize_t got = 0;
    while ((got = ::read(fd.get(), chunk, sizeof chunk)) > 0)
        previous.append(chunk, static_cast<std::size_t>(got));
    const bool canRestore = got == 0;
    if (const int err = rewrite(fd.get(), text); err != 0) {
        if (canRestore) rewrite(fd.get(), previous);
        return {errorFromErrno(err), true};
    }
    return ::close(fd.release()) == 0 ? ReplaceResult{}
                                      : ReplaceResult{errorFromErrno(errno), true};
}

// The folder takes no new file, though the file in it may be written.
bool folderRefuses(int err) { return err == EACCES || err == EPERM || err == EROFS; }

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kSuffixLength = 6;
// A temporary file younger than this may belong to a replace still under way.
constexpr std::int64_t kStaleTemporaryMs = 60'000;

// ".<name>.~vxtmp.XXXXXX" as createTemporaryFile names them.
bool isTemporaryOf(std::string_view entry, std::string_view name) {
    const std::size_t prefix = 1 + name.size() + TEMPORARY_MARKER.size();
    if (entry.size() != prefix + kSuffixLength || entry[0] != '.' ||
        entry.substr(1, name.size()) != name ||
        entry.substr(1 + name.size(), TEMPORARY_MARKER.size()) != TEMPORARY_MARKER) {
        return false;
    }
    return entry.find_first_not_of(std::string_view(kLetters, sizeof kLetters - 1), prefix) ==
           std::string_view::npos;
}

// What a killed writer left: our own temporary files of name, regular and older than a minute.
// Nothing else in the folder is touched.
void removeStaleTemporaries(const Target& t) {
    DIR* dir = ::opendir(t.dir.c_str());
    if (dir == nullptr) return;
    const std::int64_t now = clock().epochMs();
    while (const dirent* e = ::readdir(dir)) {
        if (!isTemporaryOf(e->d_name, t.name)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        const std::int64_t modifiedMs =
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000;
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && now - modifiedMs > kStaleTemporaryMs)
            ::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace

UniqueFd createTemporaryFile(const std::string& dir, const std::string& name, unsigned mode,
                             std::string& temp) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(kSuffixLength, 'x');
        for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
        temp = dir + "/." + name + std::string(TEMPORARY_MARKER) + suffix;
        UniqueFd fd(retryOnEintr([&] {
            return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          static_cast<mode_t>(mode));
        }));
        if (fd || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return UniqueFd();
}

ReplaceResult replaceFile(std::string_view path, std::string_view text,
                          const ReplaceOptions& options) {
    const Target t = splitPath(path);
    struct stat old {};
    bool exists = false;
    if (const Error e = checkExisting(t, options, old, exists); e != ERROR_SUCCESS)
        return {e, false};
    const bool keep = exists && S_ISREG(old.st_mode);
    const bool inPlace = options.inPlaceWhereNeeded && keep && mayWriteInPlace(t, old);
    if (inPlace && old.st_nlink > 1) return writeInPlace(t, text, old);

    removeStaleTemporaries(t);
    std::string temp;
    UniqueFd fd = createTemporaryFile(t.dir, t.name, options.newMode, temp);
    if (!fd && inPlace && folderRefuses(errno)) return writeInPlace(t, text, old);
    // A missing folder on the way, as Win32 tells it.
    if (!fd) return {errno == ENOENT ? ERROR_PATH_NOT_FOUND : errorFromErrno(errno), false};
    if (const int err = giveOwnerAndMode(fd.get(), options, keep ? &old : nullptr); err != 0) {
        ::unlink(temp.c_str());
        // Another user's file that the caller may write: it stays theirs.
        if (inPlace && err == EPERM) return writeInPlace(t, text, old);
        return {errorFromErrno(err), false};
    }
    int err = writeAll(fd.get(), text.data(), text.size());
    if (err == 0 && ::fsync(fd.get()) != 0) err = errno;
    if (err == 0 && ::close(fd.release()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return {errorFromErrno(err), true};
    }
    if (::rename(temp.c_str(), t.path.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return {err == EISDIR ? ERROR_DIRECTORY : errorFromErrno(err), false};
    }
    // The rename itself lasts only once the directory is on disk.
    UniqueFd dirFd(
        retryOnEintr([&] { return ::open(t.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (dirFd) ::fsync(dirFd.get());
    return {};
}

}  // namespace plat
