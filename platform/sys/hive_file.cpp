#include "platform/sys/hive_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/sys/fd.h"

namespace plat {

Error loadHiveFile(const std::string& path, HiveFile& out)
{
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

Error saveHiveFile(const std::string& path, const HiveFile& hive)
{
    const std::filesystem::path target(path);
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return errorFromErrno(ec.value());

    std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd) return errorFromErrno(errno);
    // Keep the mode of the file we replace; a new hive is readable by everyone, like the system's.
    struct stat old {};
    ::fchmod(fd.get(), ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);

    const std::string text = formatHive(hive);
    int err = writeAll(fd.get(), text.data(), text.size());
    if (err == 0 && ::fsync(fd.get()) != 0) err = errno;
    if (err == 0 && ::close(fd.release()) != 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return errorFromErrno(err);
    }
    // The rename itself lasts only once the directory is on disk.
    UniqueFd dirFd(retryOnEintr([&] { return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (dirFd) ::fsync(dirFd.get());
    return ERROR_SUCCESS;
}

}  // namespace plat
