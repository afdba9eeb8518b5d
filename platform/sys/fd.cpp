/*
 * Writes whole buffers despite short writes and manages the single ownership of a descriptor,
 * where -1 means none is held.
 */
#include "platform/sys/fd.h"

#include <unistd.h>

namespace plat {

int writeAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = retryOnEintr([&] { return ::write(fd, p, size); });
        if (n < 0) return errno;
        // No progress and no errno: reported as an I/O error, since retrying could loop forever.
        if (n == 0) return EIO;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
}

int UniqueFd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void UniqueFd::reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

}  // namespace plat
