#include "platform/sys/windows_directory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

std::string homeDirectory()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home == '/') return home;
    const passwd* pw = ::getpwuid(::getuid());
    return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "";
}

// mkdir -p; true when path is a directory at the end.
bool makeDirectories(const std::string& path, mode_t mode)
{
    for (std::size_t cut = path.find('/', 1);; cut = path.find('/', cut + 1)) {
        const std::string part = path.substr(0, cut);
        if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
        if (cut == std::string::npos) break;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string windowsDirectory()
{
    const char* chosen = std::getenv("VELTRIX_WINDIR");
    if (chosen != nullptr && *chosen != '\0') {
        const std::string dir = withoutTrailingSlashes(chosen);
        return makeDirectories(dir, 0777) ? dir : "";
    }
    const char* state = std::getenv("XDG_STATE_HOME");
    std::string base;
    if (state != nullptr && *state == '/') {
        base = state;
    } else {
        const std::string home = homeDirectory();
        if (home.empty()) return "";
        base = home + "/.local/state";
    }
    const std::string dir = withoutTrailingSlashes(base) + "/veltrix";
    return makeDirectories(dir, 0700) ? dir : "";
}

std::uint32_t getWindowsDirectory(char* buffer, std::uint32_t size)
{
    const std::string dir = windowsDirectory();
    if (dir.empty() || dir.size() >= UINT32_MAX) return 0;
    const auto length = static_cast<std::uint32_t>(dir.size());
    if (buffer == nullptr || size <= length) return length + 1;
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    return length;
}

}  // namespace plat
