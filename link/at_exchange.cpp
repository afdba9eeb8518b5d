#include "link/at_exchange.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string_view>

#include "link/link_error.h"
#include "link/modem_link.h"
#include "platform/sys/clock.h"

namespace {

// How long an exchange that has seen its expected text waits for the rest of that line: a USB
// adapter can hand over the closing CR LF one latency period after the "OK".
constexpr std::uint64_t kLineEndGraceMs = 100;

// The collection buffer of one exchange: the first LINK_BUFFER_SIZE - 3 characters received,
// and the search for expected over everything received, kept or not.
class ReplyCollector {
public:
    explicit ReplyCollector(std::string_view expected) : expected_(expected) {}

    // Takes a chunk. NUL bytes are skipped: a break or a framing error reads as 0x00, and the
    // text around it still counts. So are 8-bit bytes ahead of the first character: the
    // modem's replies are ASCII, and line noise in front of one would shift its fixed
    // positions. The modem's unsolicited result codes (a call coming in, a far end gone) are
    // taken out wherever they stand as whole lines: they belong to no reply.
    void Append(const char* chunk, std::size_t size) {
        for (const char c : std::string_view(chunk, size)) {
            if (c == '\0' || (size_ == 0 && (static_cast<unsigned char>(c) & 0x80) != 0)) continue;
            if (size_ < kTextCapacity) buffer_[size_++] = c;
            if (found_) {
                lineEnded_ = lineEnded_ || c == '\n';
            } else {
                window_ += c;
            }
        }
        DropUnsolicitedLines();
        if (!found_) Search();
    }

    // Whether expected appeared (the text with CR LF appended contains it).
    bool Found() const { return found_; }
    // Whether the line holding expected has also ended with its LF.
    bool LineEnded() const { return lineEnded_; }
    std::string Text() const { return std::string(buffer_.data(), size_); }

private:
    static constexpr std::size_t kTextCapacity = LINK_BUFFER_SIZE - 3;

    void DropUnsolicitedLines() {
        for (const std::string_view line :
             {std::string_view("\r\nRING\r\n"), std::string_view("\r\nNO CARRIER\r\n")}) {
            for (std::size_t at = Kept().find(line); at != std::string_view::npos;
                 at = Kept().find(line, at)) {
                std::copy(buffer_.begin() + at + line.size(), buffer_.begin() + size_,
                          buffer_.begin() + at);
                size_ -= line.size();
            }
        }
    }
    std::string_view Kept() const { return std::string_view(buffer_.data(), size_); }

    // Only the tail of the text that could still begin expected is kept for the next search,
    // so the search goes on after the buffer is full.
    void Search() {
        window_ += "\r\n";
        const std::size_t at = window_.find(expected_);
        window_.resize(window_.size() - 2);
        if (at != std::string::npos) {
            found_ = true;
            const std::size_t end = std::min(at + expected_.size(), window_.size());
            lineEnded_ = window_.find('\n', end) != std::string::npos;
            window_.clear();
            return;
        }
        const std::size_t keep = std::min(window_.size(), expected_.size() - 1);
        window_.erase(0, window_.size() - keep);
    }

    std::string_view expected_;
    std::array<char, kTextCapacity> buffer_{};
    std::size_t size_ = 0;
    std::string window_;
    bool found_ = false;
    bool lineEnded_ = false;
};

enum class Outcome { Found, TimedOut, Failed };

struct AttemptResult {
    Outcome outcome;
    plat::Error error = 0;
};

// Reads the next chunk into the link's receive area, waiting for it until deadlineMs of the
// monotonic clock; count is 0 when the deadline came first.
plat::Error NextChunk(ModemLink& link, std::uint64_t deadlineMs, std::size_t& count) {
    count = 0;
    for (;;) {
        const std::uint64_t now = plat::clock().monotonicMs();
        if (now >= deadlineMs) return 0;
        if (const plat::Error error = link.ReadAvailable(count); error != 0 || count != 0) {
            return error;
        }
        bool ready = false;
        if (const plat::Error error =
                link.WaitForInput(static_cast<std::uint32_t>(deadlineMs - now), ready);
            error != 0) {
            return error;
        }
    }
}

// One sending of the command at the link's current speed.
AttemptResult RunAttempt(ModemLink& link, const std::string& command, const std::string& expected,
                         std::string& reply, std::uint32_t continuationCount) {
    if (const plat::Error error = link.WriteCommand(command, continuationCount); error != 0) {
        return {Outcome::Failed, error};
    }
    // Counted from the end of the sending on the monotonic clock, so that a step of the
    // calendar clock neither shortens nor stretches it; arriving data does not restart it. More
    // than replyTimeout whole seconds: the first millisecond of the next second.
    const std::uint64_t deadline =
        plat::clock().monotonicMs() + (std::uint64_t{link.replyTimeout} + 1) * 1000;
    ReplyCollector collector(expected);
    while (!collector.Found()) {
        std::size_t count = 0;
        if (const plat::Error error = NextChunk(link, deadline, count); error != 0) {
            return {Outcome::Failed, error};
        }
        if (count == 0) return {Outcome::TimedOut};
        collector.Append(link.rxBuffer.data(), count);
    }
    // The line end that completes the expected text, when it follows at once, belongs to this
    // reply: left waiting, it would shift the fixed positions of the next one.
    const std::uint64_t graceEnd = plat::clock().monotonicMs() + kLineEndGraceMs;
    while (!collector.LineEnded()) {
        std::size_t count = 0;
        if (NextChunk(link, graceEnd, count) != 0 || count == 0) break;
        collector.Append(link.rxBuffer.data(), count);
    }
    reply = collector.Text();
    return {Outcome::Found};
}

// Lowers the speed one step for the rest of the session; false at the lowest speed.
bool LowerSpeed(ModemLink& link) {
    switch (link.baudRate) {
        case 115200:
            link.baudRate = 57600;
            link.paceDelay = 10;
            break;
        case 57600:
            link.baudRate = 19200;
            link.paceDelay = 30;
            break;
        default:
            return false;
    }
    // A failure here shows up as a silent modem at the new speed.
    link.ApplyLineSettings();
    return true;
}

}  // namespace

int SendAtCommand(const std::string& command, const std::string& expected, std::string& reply,
                  std::uint32_t continuationCount, bool closeOnFailure) {
    assert(!expected.empty());
    reply.clear();
    if (!theLink) {
        ReportLinkError(plat::ERROR_INVALID_HANDLE, closeOnFailure);
        return 0;
    }
    for (;;) {
        const AttemptResult result =
            RunAttempt(*theLink, command, expected, reply, continuationCount);
        if (result.outcome == Outcome::Found) {
            return 1;
        }
        if (result.outcome == Outcome::Failed) {
            ReportLinkError(result.error, closeOnFailure);
            return 0;
        }
        if (!LowerSpeed(*theLink)) {
            ReportLinkError(ERR_NO_RESPONSE, closeOnFailure);
            return 0;
        }
    }
}
