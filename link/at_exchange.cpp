#include "link/at_exchange.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string_view>

#include "link/link_error.h"
#include "link/modem_link.h"
#include "platform/sys/clock.h"
#include "platform/sys/text.h"

namespace {

// How long an exchange that has seen its expected text waits for the rest of that line: a USB
// adapter can hand over the closing CR LF one latency period after the "OK".
constexpr std::uint64_t kLineEndGraceMs = 100;
// How long the line must stay quiet before a command sent again is taken as answered once: a
// modem that was only slow answers every sending, one answer right after the other.
constexpr std::uint64_t kQuietMs = 250;

// The collection buffer of one exchange: the first LINK_BUFFER_SIZE - 3 characters received,
// and the search for expected over everything received, kept or not.
class ReplyCollector {
public:
    // lineEndDue: the CR and LF bytes the previous reply's last line still lacked; they are
    // dropped when they open this one, and forgotten at its first other byte.
    ReplyCollector(std::string_view expected, std::string& lineEndDue)
        : expected_(expected), lineEndDue_(lineEndDue) {}

    // Takes a chunk. NUL bytes are skipped: a break or a framing error reads as 0x00, and the
    // text around it still counts. So are 8-bit bytes ahead of the first character: the
    // modem's replies are ASCII, and line noise in front of one would shift its fixed
    // positions. The modem's unsolicited result codes (a call coming in, a far end gone) are
    // taken out wherever they stand as whole lines: they belong to no reply.
    void Append(const char* chunk, std::size_t size) {
        for (const char c : std::string_view(chunk, size)) {
            if (c == '\0' || (size_ == 0 && (static_cast<unsigned char>(c) & 0x80) != 0)) continue;
            if (!lineEndDue_.empty()) {
                const bool due = c == lineEndDue_.front();
                lineEndDue_.erase(0, due ? 1 : std::string::npos);
                if (due) continue;
            }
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
    // What the last line of the text lacks of its CR LF.
    std::string_view MissingLineEnd() const {
        if (lineEnded_) return {};
        return size_ != 0 && buffer_[size_ - 1] == '\r' ? "\n" : "\r\n";
    }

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
    std::string& lineEndDue_;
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

// After a time-out the modem may still answer the command it was silent to; what waits then is
// that answer, never the start of the next one. Its line end is lost with it.
plat::Error DiscardWaiting(ModemLink& link) {
    link.lineEndDue.clear();
    return link.DropWaitingInput();
}

// The address a memory display ("AT!hhhh", "AT!hhhhBn" with continuation characters) starts
// at, or "" for any other command.
std::string_view DisplayAddress(std::string_view command, std::uint32_t continuationCount) {
    constexpr std::string_view kDisplay = "AT!";
    if (continuationCount == 0 || !command.starts_with(kDisplay) ||
        command.size() < kDisplay.size() + 4) {
        return {};
    }
    return command.substr(kDisplay.size(), 4);
}

// Whether a display's reply comes from another address: its first row opens with four hex digits
// that name another address (a late answer to another display). Any other opening is taken: the
// readers skip a row's first 8 characters without looking at them.
bool FromAnotherAddress(std::string_view reply, std::string_view address) {
    const std::size_t first = reply.find_first_not_of("\r\n");
    if (first == std::string_view::npos || reply.size() - first < address.size()) return false;
    const std::string_view opening = reply.substr(first, address.size());
    return std::all_of(opening.begin(), opening.end(),
                       [](char c) { return plat::hexDigitValue(c) >= 0; }) &&
           !plat::equalsNoCase(opening, address);
}

// The last whole answer in text: what follows the line of the last but one result line that
// begins with expected (text itself when there are fewer than two).
std::string_view LastAnswer(std::string_view text, std::string_view expected) {
    std::size_t previous = std::string_view::npos;
    std::size_t last = std::string_view::npos;
    for (std::size_t at = text.find(expected); at != std::string_view::npos;
         at = text.find(expected, at + 1)) {
        if (at != 0 && text[at - 1] != '\n') continue;
        const std::size_t lineEnd = text.find('\n', at + expected.size());
        if (lineEnd == std::string_view::npos) break;
        previous = last;
        last = lineEnd + 1;
        at = lineEnd;
    }
    return previous == std::string_view::npos ? text : text.substr(previous);
}

// One sending of the command at the link's current speed; resent after a time-out.
AttemptResult RunAttempt(ModemLink& link, const std::string& command, const std::string& expected,
                         std::string& reply, std::uint32_t continuationCount, bool resent) {
    if (link.answerMayBeLate) {
        if (const plat::Error error = DiscardWaiting(link); error != 0) {
            return {Outcome::Failed, error};
        }
    }
    if (const plat::Error error = link.WriteCommand(command, continuationCount); error != 0) {
        return {Outcome::Failed, error};
    }
    // Counted from the end of the sending on the monotonic clock, so that a step of the
    // calendar clock neither shortens nor stretches it; arriving data does not restart it. More
    // than replyTimeout whole seconds: the first millisecond of the next second.
    const std::uint64_t deadline =
        plat::clock().monotonicMs() + (std::uint64_t{link.replyTimeout} + 1) * 1000;
    ReplyCollector collector(expected, link.lineEndDue);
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
    // The answer to the earlier sending may come first and this one right after it.
    while (resent) {
        const std::uint64_t quietEnd = std::min(deadline, plat::clock().monotonicMs() + kQuietMs);
        std::size_t count = 0;
        if (NextChunk(link, quietEnd, count) != 0 || count == 0) break;
        collector.Append(link.rxBuffer.data(), count);
    }
    // A line end later still is dropped when it opens the next reply; this reply gets it now, so
    // that neither depends on when it comes.
    link.lineEndDue = collector.MissingLineEnd();
    reply = collector.Text() + link.lineEndDue;
    if (resent) reply = std::string(LastAnswer(reply, expected));
    if (const std::string_view address = DisplayAddress(command, continuationCount);
        !address.empty() && FromAnotherAddress(reply, address)) {
        reply.clear();
        link.answerMayBeLate = true;
        return {Outcome::Failed, ERR_BAD_RESPONSE};
    }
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
    for (bool retried = false;; retried = true) {
        const AttemptResult result =
            RunAttempt(*theLink, command, expected, reply, continuationCount, retried);
        if (result.outcome == Outcome::Found) {
            // Answered at the first sending: the modem is in step again.
            theLink->answerMayBeLate = theLink->answerMayBeLate && retried;
            return 1;
        }
        if (result.outcome == Outcome::TimedOut) {
            theLink->answerMayBeLate = true;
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

bool Exchange(const std::string& command, std::string& reply, const ExchangeOptions& options) {
    return SendAtCommand(command, options.expected, reply, options.continuations,
                         options.closeOnFailure) != 0;
}
