#include "session/at_exchange.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string_view>

#include "platform/sys/clock.h"
#include "session/link_error.h"
#include "session/modem_link.h"

namespace {

// Wakes at least once a second, so that a jump of the calendar clock is noticed in time.
constexpr std::int64_t kLongestWaitMs = 1000;

// The collection buffer of one exchange: the text so far, with room behind it for the CR LF and
// the terminator of the search.
class ReplyCollector {
public:
    explicit ReplyCollector(std::string_view expected) : expected_(expected) {}

    // Appends a chunk up to its first zero byte, as far as the buffer holds it; true when
    // expected now appears in the text (with CR LF appended).
    bool Append(const char* chunk, std::size_t size)
    {
        const std::size_t length = std::find(chunk, chunk + size, '\0') - chunk;
        const std::size_t room = kTextCapacity - size_;
        const std::size_t taken = std::min(length, room);
        std::copy_n(chunk, taken, buffer_.begin() + size_);
        size_ += taken;
        buffer_[size_] = '\r';
        buffer_[size_ + 1] = '\n';
        buffer_[size_ + 2] = '\0';
        return std::string_view(buffer_.data(), size_ + 2).find(expected_) != std::string_view::npos;
    }

    std::string Text() const { return std::string(buffer_.data(), size_); }

private:
    static constexpr std::size_t kTextCapacity = LINK_BUFFER_SIZE - 3;

    std::string_view expected_;
    std::array<char, LINK_BUFFER_SIZE> buffer_{};
    std::size_t size_ = 0;
};

enum class Outcome { Found, TimedOut, Failed };

struct AttemptResult {
    Outcome outcome;
    plat::Error error = 0;
};

// How long to wait for input before the time-out must be looked at again: until the calendar
// second in which more than timeout seconds will have passed since start.
std::uint32_t WaitBudgetMs(std::int64_t startSeconds, std::uint8_t timeout)
{
    const std::int64_t deadlineMs = (startSeconds + timeout + 1) * 1000;
    const std::int64_t left = deadlineMs - plat::clock().epochMs();
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(left, 1, kLongestWaitMs));
}

// One sending of the command at the link's current speed.
AttemptResult RunAttempt(ModemLink& link, const std::string& command, const std::string& expected,
                         std::string& reply, std::uint32_t continuationCount)
{
    if (const plat::Error error = link.WriteCommand(command, continuationCount); error != 0) {
        return {Outcome::Failed, error};
    }
    // Counted from the end of the sending; arriving data does not restart it.
    const std::int64_t start = plat::clock().epochSeconds();
    ReplyCollector collector(expected);
    for (;;) {
        if (plat::clock().epochSeconds() - start > link.replyTimeout) {
            return {Outcome::TimedOut};
        }
        std::size_t count = 0;
        if (const plat::Error error = link.ReadAvailable(count); error != 0) {
            return {Outcome::Failed, error};
        }
        if (count == 0) {
            bool ready = false;
            if (const plat::Error error =
                    link.WaitForInput(WaitBudgetMs(start, link.replyTimeout), ready);
                error != 0) {
                return {Outcome::Failed, error};
            }
            continue;
        }
        if (collector.Append(link.rxBuffer.data(), count)) {
            reply = collector.Text();
            return {Outcome::Found};
        }
    }
}

// Lowers the speed one step for the rest of the session; false at the lowest speed.
bool LowerSpeed(ModemLink& link)
{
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
                  std::uint32_t continuationCount, bool closeOnFailure)
{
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
