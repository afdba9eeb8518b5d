/*
 * Runs the program as a child process, takes the appearance of its link path as the sign that it
 * is up, and ends and reaps it on destruction.
 */
#include "bench/sim_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace bench {

SimProcess::SimProcess(const std::string& program, std::string linkPath)
    : linkPath_(std::move(linkPath))
{
    // A link left from an earlier run would satisfy the stat below before the new process is
    // ready.
    unlink(linkPath_.c_str());
    pid_ = fork();
    if (pid_ == 0) {
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execl(program.c_str(), "veltrix-sim", "--link", linkPath_.c_str(), nullptr);
        _exit(127);
    }
    // If execl fails, the path never appears: all 100 waits of 50 ms pass and running_ stays
    // false.
    for (int i = 0; i < 100 && pid_ > 0; ++i) {
        struct stat st {};
        if (stat(linkPath_.c_str(), &st) == 0) {
            running_ = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

SimProcess::~SimProcess()
{
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    unlink(linkPath_.c_str());
}

}  // namespace bench
