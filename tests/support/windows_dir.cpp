/*
 * Sets VELTRIX_WINDIR for the process; the destructor removes it and does not restore an earlier
 * value.
 */
#include "tests/support/windows_dir.h"

#include <cstdlib>

namespace vxtest {

WindowsDirScope::WindowsDirScope(const std::string& name) : dir_(name), path_(dir_.path()) {
    setenv("VELTRIX_WINDIR", path_.c_str(), 1);
}

WindowsDirScope::~WindowsDirScope() { unsetenv("VELTRIX_WINDIR"); }

}  // namespace vxtest
