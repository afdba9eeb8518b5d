// The far side of a pseudo-terminal for the benchmarks: the link opens path(); the benchmark
// reads what arrives here, with the time each read returned.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace bench {

class PtyPeer {
public:
    using Clock = std::chrono::steady_clock;

    struct Arrival {
        Clock::time_point at;
        std::string bytes;
    };

    PtyPeer();
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // Reads until `total` bytes came or timeoutMs passed without any.
    std::vector<Arrival> receive(std::size_t total, int timeoutMs);

private:
    int master_ = -1;
    std::string path_;
};

}  // namespace bench
