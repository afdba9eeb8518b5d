#include "bench/echo_modem.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bench {

namespace {

[[noreturn]] void answer(int master) {
    static constexpr char kOk[] = "\r\nOK\r\n";
    char buf[512];
    for (;;) {
        const ssize_t n = read(master, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(0);  // the last slave closed for good, or the master failed
        for (ssize_t i = 0; i < n; ++i)
            if (buf[i] == '\r' && write(master, kOk, sizeof kOk - 1) < 0) _exit(1);
    }
}

}  // namespace

EchoModem::EchoModem() {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) return;
    termios t{};
    if (grantpt(master) != 0 || unlockpt(master) != 0 || tcgetattr(master, &t) != 0) {
        close(master);
        return;
    }
    cfmakeraw(&t);
    tcsetattr(master, TCSANOW, &t);
    path_ = ptsname(master);
    // A slave held open here keeps the line up between the opens of the programs under test.
    keep_ = open(path_.c_str(), O_RDWR | O_NOCTTY);
    pid_ = fork();
    if (pid_ == 0) {
        close(keep_);
        answer(master);
    }
    close(master);
}

EchoModem::~EchoModem() {
    if (keep_ >= 0) close(keep_);
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace bench
