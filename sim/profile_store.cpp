#include "sim/profile_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sim {

namespace {

std::string systemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool loadProfile(const std::string& path, Profile& profile, bool& found, std::string& error) {
    found = false;
    int fd;
    do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        error = systemError("cannot open", path);
        return false;
    }
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = systemError("cannot read", path);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        if (text.size() > 65536) {
            error = path + ": too large for a profile";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    std::string why;
    if (!Profile::decode(text, profile, why)) {
        error = path + ": " + why;
        return false;
    }
    found = true;
    return true;
}

bool saveProfile(const std::string& path, const Profile& profile, std::string& error) {
    const std::string temp = path + ".tmp";
    int fd;
    do fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = systemError("cannot create", temp);
        return false;
    }
    bool ok = writeAll(fd, profile.encode());
    if (!ok) error = systemError("cannot write", temp);
    if (ok && ::fsync(fd) != 0) {
        error = systemError("cannot flush", temp);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = systemError("cannot close", temp);
        ok = false;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        error = systemError("cannot replace", path);
        ok = false;
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace sim
