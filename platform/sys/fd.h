// Small helpers over POSIX file descriptors.
#pragma once

#include <cerrno>
#include <cstddef>

namespace plat {

// Calls fn until it does not fail with EINTR; returns its last result (errno as it left it).
template <typename Fn>
auto retryOnEintr(Fn fn) {
    auto result = fn();
    while (result == -1 && errno == EINTR) result = fn();
    return result;
}

// Writes all size bytes to a blocking descriptor: 0, or the errno of the write that failed.
int writeAll(int fd, const void* data, std::size_t size);

// Closes fd on destruction.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release();
    void reset(int fd = -1);

private:
    int fd_;
};

}  // namespace plat
