// The veltrix-sim program serving the simulated modem on a pseudo-terminal, for as long as the
// object lives.
#pragma once

#include <string>
#include <sys/types.h>

namespace bench {

class SimProcess {
public:
    // Starts the program with its link at linkPath; running() tells whether it came up within
    // five seconds.
    SimProcess(const std::string& program, std::string linkPath);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool running() const { return running_; }
    const std::string& linkPath() const { return linkPath_; }

private:
    pid_t pid_ = -1;
    std::string linkPath_;
    bool running_ = false;
};

}  // namespace bench
