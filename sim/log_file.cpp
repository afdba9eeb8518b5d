/*
 * Puts a fresh file in place under the given path and passes stream output to its descriptor
 * without a buffer in between.
 */
#include "sim/log_file.h"

#include <cstdio>
#include <cstring>

#include "platform/sys/atomic_file.h"

namespace sim {

bool LogFile::open(const std::string& path, std::string& error) {
    // "a/b.log" gives "a" and "b.log", "/b.log" gives "/" and "b.log", a bare "b.log" gives "." as
    // directory. The temporary file must be in the target's own directory, since rename() cannot
    // cross file systems.
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp;
    plat::UniqueFd fd = plat::createTemporaryFile(dir, name, 0644, temp);
    if (!fd) {
        error = "cannot create a file in " + dir + ": " + std::strerror(errno);
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    fd_ = std::move(fd);
    // The buffer only borrows the descriptor; fd_ owns it, so both must change together.
    buffer_.fd = fd_.get();
    return true;
}

LogFile::Buffer::int_type LogFile::Buffer::overflow(int_type c) {
    // An eof argument carries no character: report success and write nothing.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize LogFile::Buffer::xsputn(const char* s, std::streamsize n) {
    // All or nothing to the caller: a failed write counts as 0 bytes even if some got out. Before
    // open() fd is -1 and writing fails here.
    if (fd < 0 || plat::writeAll(fd, s, static_cast<std::size_t>(n)) != 0) return 0;
    return n;
}

}  // namespace sim
