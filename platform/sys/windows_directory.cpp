#include "platform/sys/windows_directory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace plat {

namespace {

// path with every symbolic link resolved, looked at one component at a time without following
// any (lstat): "" unless every component that exists, links included, belongs to root or to the
// effective user, and the last one that exists is the effective user's own folder. So nothing
// another user controls (su without "-" keeps their HOME) can steer where the folder is made or
// written, and no folder of root's is made under another user's home. The part that does not
// exist yet is kept as it is, but may not lead back up (".."), and is made only in a folder no
// one else may write (not in /tmp, where another user could make it first).
std::string ownPath(const std::string& path) {
    const uid_t me = ::geteuid();
    std::vector<std::string> todo;  // components still to walk, the next one last
    const auto push = [&todo](const std::string& p) {
        std::vector<std::string> parts;
        for (std::size_t at = 0; at <= p.size();) {
            const std::size_t slash = std::min(p.find('/', at), p.size());
            if (slash > at) parts.push_back(p.substr(at, slash - at));
            at = slash + 1;
        }
        todo.insert(todo.end(), parts.rbegin(), parts.rend());
    };
    push(path);
    std::string at;  // resolved so far; "" is the root folder
    uid_t lastOwner = 0;
    bool othersMayWrite = false;  // the last folder that exists
    for (int links = 0; !todo.empty();) {
        const std::string part = todo.back();
        todo.pop_back();
        if (part == ".") continue;
        if (part == "..") {
            at.resize(at.rfind('/') == std::string::npos ? 0 : at.rfind('/'));
            continue;
        }
        const std::string next = at + "/" + part;
        struct stat st {};
        if (::lstat(next.c_str(), &st) != 0) {
            if (errno != ENOENT) return "";
            // The rest is to be made, below a folder of ours: never back up out of it.
            std::string rest = next;
            for (; !todo.empty(); todo.pop_back()) {
                if (todo.back() == "..") return "";
                if (todo.back() != ".") rest += "/" + todo.back();
            }
            return lastOwner == me && !othersMayWrite ? rest : "";
        }
        if (st.st_uid != 0 && st.st_uid != me) return "";
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink(next.c_str(), target, sizeof target - 1);
            if (n <= 0 || ++links > 40) return "";
            const std::string to(target, static_cast<std::size_t>(n));
            if (to.front() == '/') at.clear();
            push(to);
            continue;
        }
        if (!S_ISDIR(st.st_mode)) return "";
        at = next;
        lastOwner = st.st_uid;
        othersMayWrite = (st.st_mode & 022) != 0;
    }
    return lastOwner == me ? at : "";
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
    // The folder asked for, under the same rules; refused, it is not replaced by another.
    const char* chosen = std::getenv("VELTRIX_WINDIR");
    if (chosen != nullptr && *chosen != '\0') {
        const std::string dir = ownPath(withoutTrailingSlashes(chosen));
        return !dir.empty() && makeDirectories(dir, 0700) ? dir : "";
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
        const std::string dir = ownPath(withoutTrailingSlashes(base) + "/veltrix");
        if (!dir.empty()) return makeDirectories(dir, 0700) ? dir : "";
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
