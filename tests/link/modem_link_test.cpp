#include "link/modem_link.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "link/at_exchange.h"
#include "platform/sys/error.h"
#include "platform/ui/end_request.h"
#include "tests/link/link_fixture.h"

namespace linktest {
namespace {

using ModemLinkTest = LinkTest;

TEST_F(ModemLinkTest, OpenPortAppliesSpeedAndFraming) {
    EXPECT_EQ(modem.speed(), 115200u);
    plat::CommState state;
    ASSERT_EQ(theLink->portHandle->getState(state), 0u);
    EXPECT_EQ(state.byteSize, 8);
    EXPECT_EQ(state.parity, 0);
    EXPECT_EQ(state.stopBits, 0);
}

TEST_F(ModemLinkTest, OpenPortErrorsComeBackUnchanged) {
    // theLink has held kPortName since SetUp, which is what makes this second opening fail.
    ModemLink second;
    EXPECT_EQ(second.OpenPort(kPortName), plat::ERROR_ACCESS_DENIED);
    EXPECT_FALSE(second.IsOpen());

    ModemLink missing;
    EXPECT_EQ(missing.OpenPort("/nonexistent/ttyVX9"), plat::ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(missing.IsOpen());
}

TEST_F(ModemLinkTest, OperationsWithoutAPortFail) {
    ModemLink closed;
    // Starts nonzero so that the check for 0 below proves that ReadAvailable resets the count even
    // when it fails.
    std::size_t count = 7;
    bool ready = true;
    EXPECT_EQ(closed.ApplyLineSettings(), plat::ERROR_INVALID_HANDLE);
    EXPECT_EQ(closed.WriteCommand("AT", 1), plat::ERROR_INVALID_HANDLE);
    EXPECT_EQ(closed.ReadAvailable(count), plat::ERROR_INVALID_HANDLE);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(closed.WaitForInput(10, ready), plat::ERROR_INVALID_HANDLE);
}

TEST_F(ModemLinkTest, ContinuationCharactersFollowTheLineAtThePacingDelay) {
    struct Case {
        std::uint32_t count;
        std::string wantBytes;
    };
    // With a count of 0 there is no closing space either, since no display has to be ended.
    const Case cases[] = {
        {0, "AT!9A00\r\n"},
        {1, "AT!9A00\r\n\r "},
        {95, "AT!9A00\r\n" + std::string(95, '\r') + " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The modem's record also holds earlier rows' writes, so this row's begin at this index.
        const std::size_t first = modem.writes().size();

        ASSERT_EQ(theLink->WriteCommand("AT!9A00", c.count), 0u);

        const std::vector<LineWrite>& w = modem.writes();
        std::string bytes;
        for (std::size_t i = first; i < w.size(); ++i) {
            bytes += w[i].bytes;
            if (i > first) {
                EXPECT_EQ(w[i].bytes.size(), 1u);
                // Compares neighbouring writes, so the pause is checked before each CR and also
                // before the closing space.
                EXPECT_EQ(w[i].atMs - w[i - 1].atMs, theLink->paceDelay) << "write " << i - first;
            }
        }
        EXPECT_EQ(bytes, c.wantBytes);
        // The line goes out as one write, then one per CR and one for the space: a count of 95
        // gives 97 writes, a count of 0 just 1.
        EXPECT_EQ(w.size() - first, c.count == 0 ? 1 : c.count + 2);
    }
}

// A port whose writes of one byte fail from a chosen byte on: with an error, or (a driver that
// takes nothing and says nothing) with none, a few times before an error of its own.
class FailingBytePort final : public plat::SerialPort {
public:
    FailingBytePort(std::unique_ptr<plat::SerialPort> port, char failing, bool silent = false)
        : port_(std::move(port)), failing_(failing), silent_(silent) {}
    plat::Error getState(plat::CommState& s) override { return port_->getState(s); }
    plat::Error setState(const plat::CommState& s) override { return port_->setState(s); }
    plat::Error write(const void* data, std::size_t size, std::size_t& written) override {
        if (size == 1 && *static_cast<const char*>(data) == failing_) {
            written = 0;
            return !silent_ || ++silentWrites_ > 3 ? plat::ERROR_GEN_FAILURE : 0;
        }
        return port_->write(data, size, written);
    }
    plat::Error clearErrors(std::size_t& inQueue) override { return port_->clearErrors(inQueue); }
    plat::Error read(void* data, std::size_t size, std::size_t& got) override {
        return port_->read(data, size, got);
    }
    plat::Error waitForInput(std::uint32_t timeoutMs, bool& ready,
                             plat::CallSite caller = plat::CallSite::current()) override {
        return port_->waitForInput(timeoutMs, ready, caller);
    }

private:
    std::unique_ptr<plat::SerialPort> port_;
    char failing_;
    bool silent_;
    int silentWrites_ = 0;
};

// The space that ends a display is written, its result not looked at; a continuation CR that
// cannot be written fails the command.
TEST_F(ModemLinkTest, OnlyTheClosingSpacesWriteResultIsIgnored) {
    theLink->portHandle = std::make_unique<FailingBytePort>(std::move(theLink->portHandle), ' ');
    EXPECT_EQ(theLink->WriteCommand("AT!00E2", 2), 0u);
    theLink->portHandle = std::make_unique<FailingBytePort>(std::move(theLink->portHandle), '\r');
    EXPECT_EQ(theLink->WriteCommand("AT!00E2", 2), plat::ERROR_GEN_FAILURE);
    EXPECT_EQ(theLink->WriteCommand("AT", 0), 0u);
    // A write that takes nothing without an error is a fault, not a reason to try for ever.
    theLink->portHandle =
        std::make_unique<FailingBytePort>(std::move(theLink->portHandle), '\r', true);
    EXPECT_EQ(theLink->WriteCommand("AT!00E2", 2), plat::ERROR_WRITE_FAULT);
}

// Asked to end while a display's CRs go out: the space that ends the display goes at once, so
// that the modem reads the echo's command that follows as a command.
TEST_F(ModemLinkTest, AnEndRequestDuringTheContinuationEndsTheDisplayFirst) {
    const std::size_t first = modem.writes().size();
    // 52 ms lies between the tenth CR at 10 x 5 = 50 ms and the eleventh at 55 ms, so the request
    // falls inside a pause and not on a write.
    clock.schedule(clock.monotonicMs() + 52, [] { ui::requestEnd(SIGTERM); });
    EXPECT_THROW(theLink->WriteCommand("AT!9A00", 95), ui::EndRequested);
    // The request was made through ui and not through the link, so it is withdrawn here by hand.
    ui::clearEndRequest();
    std::string bytes;
    for (std::size_t i = first; i < modem.writes().size(); ++i) bytes += modem.writes()[i].bytes;
    // The request comes during the eleventh 5 ms pause; that CR still goes, then the space.
    EXPECT_EQ(bytes, "AT!9A00\r\n" + std::string(11, '\r') + " ");
}

// What waits in the port once the modem is done: read now, without waiting.
std::string Leftover(plat::VirtualClock& clock) {
    clock.advanceTo(clock.monotonicMs() + 1000);
    std::string left;
    for (std::size_t count = 1; count != 0;) {
        if (theLink->ReadAvailable(count) != 0) return "(read failed)";
        left.append(theLink->rxBuffer.data(), count);
    }
    return left;
}

// The echo's command at the end: a CR, then the command, every answer read until the line has
// been quiet for LINE_QUIET_MS, however many final lines it holds and however it is cut, so
// none of it is the port's next user's first reply, and the close ends that long after the
// last byte.
TEST_F(ModemLinkTest, TheCloseReadsEveryAnswerUntilTheLineIsQuietAndLeavesNothingInThePort) {
    const struct {
        const char* name;
        std::string waiting;           // left unread by the interrupted exchange
        std::vector<Chunk> toTheCr;    // after the close began
        std::vector<Chunk> toCommand;  // after "ATE1" arrived
        std::uint64_t lastMs;          // the last byte, after "ATE1" arrived
    } cases[] = {
        {"the interrupted display's OK, then the command's",
         "",
         {},
         {{2, "\r\nOK\r\n"}, {12, "\r\nOK\r\n"}},
         12},
        {"with echo on, the command's LF echoed behind its answer",
         "",
         {},
         {{2, "ATE1\r\r\nOK\r\n\n"}},
         2},
        {"the echoed LF in a packet of its own", "", {}, {{2, "ATE1\r\r\nOK\r\n"}, {40, "\n"}}, 40},
        {"ERROR, then OK", "", {}, {{2, "\r\nERROR\r\n"}, {30, "\r\nOK\r\n"}}, 30},
        {"a dial's NO CARRIER to the CR", "", {{80, "\r\nNO CARRIER\r\n"}}, {{2, "\r\nOK\r\n"}}, 2},
        {"what the interrupted exchange left waiting",
         "04 04 00 04 00\r\n\r\nOK\r\n",
         {},
         {{2, "\r\nOK"}, {40, "\r\n"}},
         40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.waiting.empty()) {
            modem.sendAt(clock.monotonicMs() + 1, c.waiting);
            clock.advanceTo(clock.monotonicMs() + 5);
        }
        modem.setRule([&](const std::string& line, std::uint32_t) {
            return line == "ATE1" ? c.toCommand : std::vector<Chunk>{};
        });
        const std::uint64_t start = clock.monotonicMs();
        for (const Chunk& chunk : c.toTheCr) modem.sendAt(start + chunk.afterMs, chunk.text);
        const std::size_t first = modem.writes().size();
        const std::size_t heard = modem.heard().size();

        theLink->SendBeforeClosing("ATE1");

        std::string bytes;
        for (std::size_t i = first; i < modem.writes().size(); ++i)
            bytes += modem.writes()[i].bytes;
        EXPECT_EQ(bytes, "\rATE1\r\n");
        ASSERT_EQ(modem.heard().size(), heard + 1);
        EXPECT_EQ(clock.monotonicMs(), modem.heard().back().atMs + c.lastMs + LINE_QUIET_MS);
        EXPECT_EQ(Leftover(clock), "");
    }
}

// A line that never stops talking holds neither the close nor the opening for longer than their
// bound.
TEST_F(ModemLinkTest, ALineThatNeverFallsQuietHoldsTheCloseAndTheOpeningABoundedTime) {
    const auto chatter = [&](std::uint64_t from) {
        for (std::uint64_t t = from; t < from + 10000; t += 50) modem.sendAt(t, ".");
    };
    chatter(clock.monotonicMs());
    const std::uint64_t closing = clock.monotonicMs();
    theLink->SendBeforeClosing("ATE1");
    EXPECT_EQ(clock.monotonicMs() - closing, 2 * LINE_QUIET_LIMIT_MS);
    theLink->ClosePort();

    const std::uint64_t opening = clock.monotonicMs();
    chatter(opening);
    ASSERT_EQ(theLink->OpenPort(kPortName), 0u);
    EXPECT_EQ(clock.monotonicMs() - opening, LINE_QUIET_LIMIT_MS);
}

// The opening drops what the line brings, what the port's previous user left unread included,
// until it has been quiet for LINE_QUIET_MS: the first reply is the first command's alone.
TEST_F(ModemLinkTest, TheOpeningDropsWhatTheLineCarriesUntilItIsQuiet) {
    const struct {
        const char* name;
        std::string unread;        // left in the port by its previous user
        std::vector<Chunk> later;  // after the opening began
        std::uint64_t quietFromMs;
    } cases[] = {
        {"nothing", "", {}, 0},
        {"a closing's echoed LF left unread", "\n", {}, 0},
        {"a late answer left unread", "\r\n00E2: 28 00 \r\nOK\r\n", {}, 0},
        {"a late answer still coming", "\r\nOK", {{30, "\r\n"}, {90, "\r\nOK\r\n\n"}}, 90},
    };
    modem.setRule(AnswerAlways({{2, "\r\nOK\r\n"}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.unread.empty()) {
            modem.sendAt(clock.monotonicMs() + 1, c.unread);
            clock.advanceTo(clock.monotonicMs() + 5);
        }
        theLink->ClosePort();
        const std::uint64_t start = clock.monotonicMs();
        for (const Chunk& chunk : c.later) modem.sendAt(start + chunk.afterMs, chunk.text);

        ASSERT_EQ(theLink->OpenPort(kPortName), 0u);

        EXPECT_EQ(clock.monotonicMs(), start + c.quietFromMs + LINE_QUIET_MS);
        std::string reply;
        EXPECT_EQ(SendAtCommand("AT", "OK", reply, 0, false), 1);
        EXPECT_EQ(reply, "\r\nOK\r\n");
    }
}

TEST_F(ModemLinkTest, ReadAvailableTakesAtMostTheReceiveArea) {
    modem.sendAt(1, std::string(10000, 'x'));
    clock.advanceTo(5);
    std::size_t count = 0;

    ASSERT_EQ(theLink->ReadAvailable(count), 0u);
    // A full read still ends in a NUL, stored at index LINK_BUFFER_SIZE, so rxBuffer must have
    // room for one element more than that.
    EXPECT_EQ(count, LINK_BUFFER_SIZE);
    EXPECT_EQ(theLink->rxBuffer[LINK_BUFFER_SIZE], '\0');

    ASSERT_EQ(theLink->ReadAvailable(count), 0u);
    EXPECT_EQ(count, 10000 - LINK_BUFFER_SIZE);
    EXPECT_EQ(theLink->rxBuffer[count], '\0');
    // The view built from data() stops at the first NUL, so this fails if the shorter second read
    // leaves x's of the first one joined to its end.
    EXPECT_EQ(std::string_view(theLink->rxBuffer.data()), std::string(count, 'x'));
}

TEST_F(ModemLinkTest, ReadAvailableWithNothingWaitingLeavesTheAreaAlone) {
    modem.sendAt(1, "abc");
    clock.advanceTo(5);
    std::size_t count = 0;
    ASSERT_EQ(theLink->ReadAvailable(count), 0u);
    ASSERT_EQ(count, 3u);

    count = 99;
    EXPECT_EQ(theLink->ReadAvailable(count), 0u);
    EXPECT_EQ(count, 0u);
    // The old text stays after an empty read, so a caller has to go by count and not by what
    // rxBuffer holds.
    EXPECT_STREQ(theLink->rxBuffer.data(), "abc");
}

TEST_F(ModemLinkTest, SpeedChangeKeepsWaitingBytes) {
    modem.sendAt(1, "XYZ");
    clock.advanceTo(5);
    // Changes the link's field only; ApplyLineSettings then carries the speed to the port, and
    // must not discard the three bytes already queued.
    theLink->baudRate = 57600;

    ASSERT_EQ(theLink->ApplyLineSettings(), 0u);

    EXPECT_EQ(modem.speed(), 57600u);
    std::size_t count = 0;
    ASSERT_EQ(theLink->ReadAvailable(count), 0u);
    EXPECT_STREQ(theLink->rxBuffer.data(), "XYZ");
}

TEST_F(ModemLinkTest, WaitForInputWakesOnTheFirstByteAndReportsAVanishedDevice) {
    modem.sendAt(250, "O");
    bool ready = false;

    ASSERT_EQ(theLink->WaitForInput(1000, ready), 0u);
    EXPECT_TRUE(ready);
    // The wait ended with the byte at 250 ms and did not use up its 1000 ms.
    EXPECT_EQ(clock.monotonicMs(), 250u);
    std::size_t count = 0;
    ASSERT_EQ(theLink->ReadAvailable(count), 0u);
    ASSERT_EQ(count, 1u);

    // The next wait starts at 250 and could last until 1250, so the hang-up at 400 ends it, not
    // the timeout.
    modem.hangUpAt(400);
    EXPECT_EQ(theLink->WaitForInput(1000, ready), plat::ERROR_DEVICE_NOT_CONNECTED);
}

}  // namespace
}  // namespace linktest
