/*
 * Reads the links in /proc/self/fd to list what the process has open; a folder or link that cannot
 * be read adds nothing.
 */
#include "tests/support/open_descriptors.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vxtest {

std::vector<std::string> OpenDescriptors() {
    std::vector<std::string> open;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        // The directory's own descriptor is gone again once the listing ends.
        if (error || target.string().starts_with("/proc/")) continue;
        open.push_back(entry.path().filename().string() + " -> " + target.string());
    }
    // The order is that of text, so "10 -> ..." comes before "2 -> ...".
    std::sort(open.begin(), open.end());
    return open;
}

}  // namespace vxtest
