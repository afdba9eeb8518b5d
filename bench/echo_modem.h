// A modem for the benchmarks without any line-time model: a child process on the master side of
// a pseudo-terminal that answers "\r\nOK\r\n" the moment a CR arrives, so a round trip costs
// only the two programs and the kernel. It lives as long as the object.
#pragma once

#include <sys/types.h>

#include <string>

namespace bench {

class EchoModem {
public:
    EchoModem();
    ~EchoModem();
    EchoModem(const EchoModem&) = delete;
    EchoModem& operator=(const EchoModem&) = delete;

    bool ok() const { return pid_ > 0; }
    // The slave side, for the program under test to open.
    const std::string& path() const { return path_; }

private:
    pid_t pid_ = -1;
    int keep_ = -1;
    std::string path_;
};

}  // namespace bench
