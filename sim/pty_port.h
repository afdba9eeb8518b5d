// The device's end of a pseudo-terminal, reachable by other programs through a symlink.
//
// open() creates the pseudo-terminal (master and slave, the slave raw at the device's speed),
// and points the symlink at its slave, replacing a symlink already there (never a file of another
// kind); it returns false with error set, leaving nothing behind. The simulator keeps the slave
// open itself, so that a client closing and reopening the link does not hang up the master.
// close() closes both ends and removes the symlink if it still points at this pseudo-terminal.
//
// The master is non-blocking: write() queues what the pseudo-terminal does not take at once and
// flush() sends it later (wantsWrite() tells when there is something left); when a megabyte is
// queued because nobody reads, the oldest half is lost, as on a line with no listener.
// readLine() reads what the client wrote and the line settings the client's side has now.
#pragma once

#include <cstdint>
#include <string>

namespace sim {

struct PtyLineSettings {
    std::uint32_t baud = 0;
    std::uint8_t byteSize = 8;
    std::uint8_t parity = 0;    // 0 none, 1 odd, 2 even
    std::uint8_t stopBits = 0;  // 0 one, 2 two
};

class PtyPort {
public:
    PtyPort() = default;
    ~PtyPort() { close(); }
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    bool open(const std::string& linkPath, std::uint32_t speed, std::string& error);
    void close();

    int fd() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }

    // Reads what is waiting: returns false when the master failed; bytes may be empty.
    bool read(std::string& bytes, PtyLineSettings& settings);
    void write(const std::string& bytes);
    bool flush();
    bool wantsWrite() const { return !pending_.empty(); }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    std::string linkPath_;
    std::string pending_;
};

}  // namespace sim
