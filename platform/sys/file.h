// A file the system writes (the dump file), as CreateFileA/WriteFile/CloseHandle give it.
//
// Paths may use "\" as the system builds them ("<Windows directory>\LINKDIAG.TXT"): every "\"
// stands for "/". The file is closed when the object goes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/sys/error.h"
#include "platform/sys/fd.h"

namespace plat {

class File {
public:
    File() = default;
    ~File() = default;
    File(File&&) noexcept = default;
    File& operator=(File&&) noexcept = default;

    // Creates the file, or replaces the content of an existing one (mode 0644 for a new one).
    // On failure the object stays as it was.
    Error create(std::string_view path);
    // Writes all size bytes; ERROR_INVALID_HANDLE when no file is open.
    Error write(const void* data, std::size_t size);
    // Closes now, reporting what the close found (a full disk may show only here).
    Error close();
    bool isOpen() const { return static_cast<bool>(fd_); }

private:
    UniqueFd fd_;
};

// The path with every "\" as "/".
std::string nativePath(std::string_view path);

}  // namespace plat
