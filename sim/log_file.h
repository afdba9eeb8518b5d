// The transcript file of veltrix-sim: a new file, written from its start as a stream.
//
// open() makes a new file beside path (created exclusively and without following links, so
// nothing planted under its name is written through) and renames it over path at once: an
// existing file there is replaced, not truncated in place, and a symbolic link there is replaced,
// not followed. Everything written to stream() then goes straight to the file.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

#include "platform/sys/fd.h"

namespace sim {

class LogFile {
public:
    LogFile() = default;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // False with error set when the file cannot be made or put in place (nothing is changed).
    bool open(const std::string& path, std::string& error);
    std::ostream& stream() { return stream_; }

private:
    // Unbuffered: every write reaches the file at once; a failed write sets the stream's badbit.
    class Buffer final : public std::streambuf {
    public:
        int fd = -1;

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
    };

    plat::UniqueFd fd_;
    Buffer buffer_;
    std::ostream stream_{&buffer_};
};

}  // namespace sim
