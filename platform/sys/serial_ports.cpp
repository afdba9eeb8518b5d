/*
 * Finds serial ports from directory entries, links and sysfs files, and judges a device from its
 * stat data. A folder that cannot be read adds no ports and reports no error. The two lists are
 * joined as they are, without a search for duplicates.
 */
#include "platform/sys/serial_ports.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

namespace plat {

namespace {

namespace fs = std::filesystem;

// First of the eight majors, 136 to 143, that inspectSerialDevice accepts without a look into
// sysfs.
constexpr unsigned kPtySlaveMajor = 136;

std::vector<DetectedPort> byIdLinks(const std::string& root) {
    const fs::path folder = "/dev/serial/by-id";
    std::vector<DetectedPort> ports;
    std::error_code ec;
    for (fs::directory_iterator it(root + folder.string(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const fs::path target = fs::read_symlink(it->path(), ec);
        if (ec) {
            // The loop condition stops on an error, so it is cleared to skip just this entry.
            ec.clear();
            continue;
        }
        // Resolved as text against the folder without root: "../../ttyUSB0" becomes
        // "/dev/ttyUSB0". The device need not exist.
        const fs::path device =
            target.is_absolute() ? target : (folder / target).lexically_normal();
        ports.push_back({(folder / it->path().filename()).string(), device.string()});
    }
    std::sort(ports.begin(), ports.end(),
              [](const DetectedPort& a, const DetectedPort& b) { return a.name < b.name; });
    return ports;
}

// n of "ttyS<n>", or -1.
long ttySNumber(const std::string& name) {
    // At most 10 characters leaves six digits, which std::stol can hold in a long. "ttyS12" gives
    // 12; a bare "ttyS" gives -1.
    if (name.rfind("ttyS", 0) != 0 || name.size() == 4 || name.size() > 10) return -1;
    if (!std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stol(name.substr(4));
}

std::vector<DetectedPort> presentTtyS(const std::string& root) {
    std::vector<std::pair<long, std::string>> found;
    std::error_code ec;
    for (fs::directory_iterator it(root + "/sys/class/tty", ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long n = ttySNumber(name);
        if (n < 0) continue;
        int type = 0;
        // A type file that is missing or does not start with a number also leaves the port out.
        if (std::ifstream(it->path() / "type") >> type && type != 0) found.emplace_back(n, name);
    }
    // Sorted by number, so ttyS2 comes before ttyS10.
    std::sort(found.begin(), found.end());
    std::vector<DetectedPort> ports;
    for (const auto& [n, name] : found) ports.push_back({"/dev/" + name, "/dev/" + name});
    return ports;
}

}  // namespace

std::vector<DetectedPort> detectSerialPorts(const std::string& root) {
    std::vector<DetectedPort> ports = byIdLinks(root);
    const std::vector<DetectedPort> ttyS = presentTtyS(root);
    ports.insert(ports.end(), ttyS.begin(), ttyS.end());
    return ports;
}

Error inspectSerialDevice(const std::string& path) {
    struct stat st {};
    // stat follows links, so a by-id path is judged by the device it points to.
    if (::stat(path.c_str(), &st) != 0) return errorFromErrno(errno);
    return inspectSerialDevice(st);
}

Error inspectSerialDevice(const struct stat& st) {
    if (!S_ISCHR(st.st_mode)) return ERROR_INVALID_FUNCTION;
    // Pseudo-terminal slaves have no entry in sysfs; every other terminal is in its tty class.
    const unsigned major = ::major(st.st_rdev);
    if (major >= kPtySlaveMajor && major < kPtySlaveMajor + 8) return ERROR_SUCCESS;
    std::error_code ec;
    // For major 4, minor 64 this reads the link /sys/dev/char/4:64/subsystem, whose last component
    // names the class. A link that cannot be read counts as not a terminal.
    const fs::path cls = fs::read_symlink("/sys/dev/char/" + std::to_string(major) + ":" +
                                              std::to_string(::minor(st.st_rdev)) + "/subsystem",
                                          ec);
    return !ec && cls.filename() == "tty" ? ERROR_SUCCESS : ERROR_INVALID_FUNCTION;
}

}  // namespace plat
