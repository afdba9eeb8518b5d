// A full disk for one scope: writes that would grow a file past limit bytes fail with EFBIG
// (RLIMIT_FSIZE, with SIGXFSZ ignored), for the process as a whole.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <stdexcept>

namespace plat::testing_support {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        if (::getrlimit(RLIMIT_FSIZE, &before_) != 0) throw std::runtime_error("getrlimit failed");
        struct rlimit small = before_;
        small.rlim_cur = limit;
        handler_ = ::signal(SIGXFSZ, SIG_IGN);
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) throw std::runtime_error("setrlimit failed");
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        ::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit before_ {};
    sighandler_t handler_ = SIG_DFL;
};

}  // namespace plat::testing_support
