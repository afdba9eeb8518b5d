#include "platform/sys/file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace plat {

std::string nativePath(std::string_view path)
{
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

Error File::create(std::string_view path)
{
    const std::string native = nativePath(path);
    UniqueFd fd(retryOnEintr([&] { return ::open(native.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644); }));
    // With O_CREAT a missing entry can only be a folder on the way, as Win32 tells it.
    if (!fd) return errno == ENOENT ? ERROR_PATH_NOT_FOUND : errorFromErrno(errno);
    fd_ = std::move(fd);
    return ERROR_SUCCESS;
}

Error File::write(const void* data, std::size_t size)
{
    if (!fd_) return ERROR_INVALID_HANDLE;
    return errorFromErrno(writeAll(fd_.get(), data, size));
}

Error File::close()
{
    if (!fd_) return ERROR_INVALID_HANDLE;
    return ::close(fd_.release()) == 0 ? ERROR_SUCCESS : errorFromErrno(errno);
}

}  // namespace plat
