// The record of every byte the device received and sent, with its time.
//
// Entries are kept in the order they happened, one per delivery (a host write, a reply chunk).
// receivedLines() gives the command lines as the device saw them: the received bytes split at
// each CR, LF dropped, the unfinished tail left out. receivedBytes() gives each received byte with
// its time, for checking the pacing of continuation characters. When a stream is attached, every
// entry is also written to it as one text line, and every received command line once more when
// its CR arrives (hosts that write byte by byte make the raw lines hard to read):
//     <ms> rx|tx <bit/s> "<bytes, C-escaped>"
//     <ms> line "<command line, C-escaped>"
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

enum class Direction { received, sent };

struct TranscriptEntry {
    std::uint64_t timeMs;
    Direction direction;
    std::uint32_t baud;  // the host's speed for received bytes, the device's for sent ones
    std::string bytes;
};

struct TimedByte {
    std::uint64_t timeMs;
    char byte;
};

class Transcript {
public:
    void record(std::uint64_t timeMs, Direction direction, std::uint32_t baud,
                std::string_view bytes);
    void clear() { entries_.clear(); }
    // Mirrors every later entry to out (nullptr stops it); out must outlive the attachment.
    void mirrorTo(std::ostream* out) { mirror_ = out; }

    const std::vector<TranscriptEntry>& entries() const { return entries_; }
    std::vector<std::string> receivedLines() const;
    std::vector<TimedByte> receivedBytes() const;
    // All bytes of one direction, concatenated.
    std::string all(Direction direction) const;

    // One entry in the mirror's line format.
    static std::string format(const TranscriptEntry& entry);

private:
    static std::string escaped(std::string_view bytes);

    std::vector<TranscriptEntry> entries_;
    std::ostream* mirror_ = nullptr;
    std::string mirrorLine_;
};

}  // namespace sim
