#include "platform/sys/windows_directory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace plat {

namespace {

// The nearest part of path that exists belongs to the effective user: folders made below it are
// then the user's own. Not so under another user's home, as after su without "-", where a
// folder of root's would lock its owner out.
bool ownedByUs(const std::string& path) {
    std::string part = path;
    struct stat st {};
    while (::stat(part.c_str(), &st) != 0) {
        if (errno != ENOENT) return false;
        const std::size_t slash = part.rfind('/');
        if (slash == std::string::npos || slash == 0) return false;
        part.resize(slash);
    }
    return st.st_uid == ::geteuid();
}

// mkdir -p; true when path is a directory at the end.
bool makeDirectories(const std::string& path, mode_t mode) {
    for (std::size_t cut = path.find('/', 1);; cut = path.find('/', cut + 1)) {
        const std::string part = path.substr(0, cut);
        if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
        if (cut == std::string::npos) break;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string windowsDirectory() {
    const char* chosen = std::getenv("VELTRIX_WINDIR");
    if (chosen != nullptr && *chosen != '\0') {
        const std::string dir = withoutTrailingSlashes(chosen);
        return makeDirectories(dir, 0777) ? dir : "";
    }
    // The user's state folder, from the first base that is the effective user's own.
    std::vector<std::string> bases;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/')
        bases.push_back(state);
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        bases.push_back(std::string(home) + "/.local/state");
    }
    if (const passwd* pw = ::getpwuid(::geteuid());
        pw != nullptr && pw->pw_dir != nullptr && *pw->pw_dir == '/') {
        bases.push_back(std::string(pw->pw_dir) + "/.local/state");
    }
    for (const std::string& base : bases) {
        const std::string dir = withoutTrailingSlashes(base) + "/veltrix";
        if (ownedByUs(dir)) return makeDirectories(dir, 0700) ? dir : "";
    }
    return "";
}

std::uint32_t getWindowsDirectory(char* buffer, std::uint32_t size) {
    const std::string dir = windowsDirectory();
    if (dir.empty() || dir.size() >= UINT32_MAX) return 0;
    const auto length = static_cast<std::uint32_t>(dir.size());
    if (buffer == nullptr || size <= length) return length + 1;
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    return length;
}

}  // namespace plat
