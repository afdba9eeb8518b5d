#include "tests/support/windows_dir.h"

#include <unistd.h>

#include <cstdlib>

namespace vxtest {

WindowsDirScope::WindowsDirScope(const std::string& name)
    : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    setenv("VELTRIX_WINDIR", path_.c_str(), 1);
}

WindowsDirScope::~WindowsDirScope() {
    unsetenv("VELTRIX_WINDIR");
    // A test may have taken away the right to write there.
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace vxtest
