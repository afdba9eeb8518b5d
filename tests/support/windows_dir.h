// A private "Windows directory" for a test: a fresh temporary folder (TempDir) named after the
// test program, set as VELTRIX_WINDIR for the object's life.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace vxtest {

class WindowsDirScope {
public:
    explicit WindowsDirScope(const std::string& name);
    ~WindowsDirScope();
    WindowsDirScope(const WindowsDirScope&) = delete;
    WindowsDirScope& operator=(const WindowsDirScope&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    TempDir dir_;
    std::filesystem::path path_;
};

}  // namespace vxtest
