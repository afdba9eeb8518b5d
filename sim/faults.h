// Ways the simulated device misbehaves on purpose. Every switch is off by default; each can be
// changed at any time and takes effect with the next command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct Faults {
    // The device takes no notice of anything it receives and answers nothing.
    bool silent = false;
    // Commands that answer "ERROR": a command matches when its text, as typed after "AT"
    // (for example "+IH?", "&Z5=123", "I14", "!00E2"), begins with one of these, case ignored.
    std::vector<std::string> errorCommands;
    // Bytes put ahead of every reply: garbage (8-bit noise) and NUL bytes.
    std::size_t garbageBytes = 0;
    std::size_t nulBytes = 0;
    // Replies cut into chunks of chunkSize bytes with chunkGapMs between them (0: whole).
    std::size_t chunkSize = 0;
    std::uint32_t chunkGapMs = 0;
    // Every reply padded with filler lines ahead of its result code to more than 8 KiB.
    bool longReply = false;
    // The line is dropped once the reply to this many command lines has gone out (0: never).
    std::uint32_t dropAfterCommands = 0;
    // Every reply this much later.
    std::uint32_t replyDelayMs = 0;

    bool refuses(std::string_view commandText) const;
};

// The filler that longReply adds: more than 8 KiB of printable lines with no "OK" in them.
std::string longReplyFiller();
// What garbageBytes and nulBytes put ahead of a reply.
std::string replyNoise(const Faults& faults);

}  // namespace sim
