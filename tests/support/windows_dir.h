// A private "Windows directory" for a test: a fresh folder under the system's temporary folder,
// named after the test program and its process, set as VELTRIX_WINDIR for the object's life and
// removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace vxtest {

class WindowsDirScope {
public:
    explicit WindowsDirScope(const std::string& name);
    ~WindowsDirScope();
    WindowsDirScope(const WindowsDirScope&) = delete;
    WindowsDirScope& operator=(const WindowsDirScope&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace vxtest
