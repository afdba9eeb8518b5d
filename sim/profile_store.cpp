/*
 * Reads and writes the state file that holds a profile as text. loadProfile() collects the whole
 * file, within a size limit, before decoding it, and reports a missing file as success with found
 * false. saveProfile() leaves the replacement of the file to the platform layer and turns its
 * result into a message.
 */
#include "sim/profile_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/sys/atomic_file.h"

namespace sim {

namespace {

// Reads errno, so it must be called before another system call, such as close(), can change it.
std::string systemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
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
        // Stops a wrong path, such as one to an endless device, from filling the memory.
        if (text.size() > 65536) {
            error = path + ": too large for a profile";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    std::string why;
    // decode() leaves profile alone when it fails, so the caller keeps its earlier values.
    if (!Profile::decode(text, profile, why)) {
        error = path + ": " + why;
        return false;
    }
    found = true;
    return true;
}

bool saveProfile(const std::string& path, const Profile& profile, std::string& error) {
    const plat::ReplaceResult result = plat::replaceFile(path, profile.encode());
    if (result.error == plat::ERROR_SUCCESS) return true;
    error = (result.writeFailed ? "cannot write " : "cannot replace ") + path + ": " +
            plat::errorText(result.error);
    return false;
}

}  // namespace sim
