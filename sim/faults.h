// Ways the simulated device misbehaves on purpose. Every switch is off by default; each can be
// changed at any time and takes effect with the next command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// Text the device sends on its own, between replies.
struct Unsolicited {
    enum class Kind {
        ring,       // "RING": a call comes in
        noCarrier,  // "NO CARRIER": the far end is gone
        banner,     // the power-up banner of a device that restarted
        lineBreak,  // a NUL byte alone: a break or a framing error on the line
    };
    Kind kind = Kind::ring;
    // After the reply to this command line (counted from power-on); 0: when a host opens the port.
    std::uint32_t afterCommand = 0;
    // This much later.
    std::uint32_t delayMs = 0;
};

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
    // The listing's active profile reports this switch code ("+ISW=024"), whatever the profile
    // holds, as a device with a code beyond the list does (negative: the profile's own).
    int listedSwitchCode = -1;
    // The last tailBytes bytes of every reply come tailDelayMs after the rest, as a USB adapter
    // hands over "OK" in one packet and its CR LF in the next.
    std::size_t tailBytes = 0;
    std::uint32_t tailDelayMs = 0;
    // The CR LF that ends a reply comes this long after the rest (0: with it), as from a USB
    // adapter whose latency timer meets a busy host; display rows, which end in a blank, are
    // not held.
    std::uint32_t lateLineEndMs = 0;
    // The output held, as by a device busy elsewhere or a host that stopped reading: once the
    // reply to the first command since the port was opened that begins with stallCommand (as
    // typed after "AT", case ignored) has sent stallAfterBytes bytes, nothing more goes out for
    // stallMs. The device
    // still reads its input meanwhile and answers it afterwards, in order.
    std::string stallCommand;
    std::size_t stallAfterBytes = 0;
    std::uint32_t stallMs = 0;
    // Memory display rows go out in bursts of this many, as the continuation CRs are answered
    // together (0: each row at once).
    std::size_t displayBurst = 0;
    // One NUL byte in the middle of every reply (a framing error within it).
    bool nulInside = false;
    // Noise the host's receiver picks up when its speed changes: this many bytes, NULs and
    // bytes with the high bit set, delivered at the change.
    std::size_t speedChangeNoise = 0;
    // "ATI14" answers these codes in turn ("01 04 01 04 01"), the last one again and again;
    // empty: the interface's own state.
    std::vector<std::string> portStates;
    // Text the device sends on its own.
    std::vector<Unsolicited> unsolicited;
    // The far end hangs up a connected call this long after "CONNECT" (0: never): the device
    // goes back to command mode with "NO CARRIER".
    std::uint32_t farEndHangUpMs = 0;

    bool refuses(std::string_view commandText) const;
};

// The filler that longReply adds: more than 8 KiB of printable lines with no "OK" in them.
std::string longReplyFiller();
// What garbageBytes and nulBytes put ahead of a reply.
std::string replyNoise(const Faults& faults);
// Line noise: count bytes of NULs and bytes with the high bit set, never a letter or a digit.
std::string lineNoise(std::size_t count);

}  // namespace sim
