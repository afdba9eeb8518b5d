/*
 * Opens the master of a pseudo-terminal and records what reaches it as timestamped chunks, one per
 * successful read, so bytes that arrive together share one time.
 */
#include "bench/pty_peer.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

namespace bench {

PtyPeer::PtyPeer() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    // The path stays empty unless all three steps succeed, which is what ok() tests.
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
        path_ = ptsname(master_);
    }
}

PtyPeer::~PtyPeer() {
    if (master_ >= 0) close(master_);
}

std::vector<PtyPeer::Arrival> PtyPeer::receive(std::size_t total, int timeoutMs) {
    std::vector<Arrival> arrivals;
    std::size_t got = 0;
    while (got < total) {
        pollfd p{master_, POLLIN, 0};
        const int n = poll(&p, 1, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        char buf[512];
        // One read can take more than is still wanted, so the result may exceed total.
        const ssize_t r = read(master_, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        arrivals.push_back({Clock::now(), std::string(buf, static_cast<std::size_t>(r))});
        got += static_cast<std::size_t>(r);
    }
    return arrivals;
}

}  // namespace bench
