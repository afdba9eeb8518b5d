/*
 * Checks how SendAtCommand carries out one exchange with a scripted modem on a virtual clock: the
 * fall-back through the speeds, the time-out, where a reply ends, the size bounds and the
 * failures. A test sets a rule that answers each command line by its text and speed, sends, then
 * compares the result, the reply, the lines heard and the message boxes. The link's speed and
 * unread bytes carry over from one exchange to the next, so tests that loop over cases on one link
 * have to restore or drain them between cases.
 */
#include "session/at_exchange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/messages.h"
#include "res/string_table.h"
#include "session/link_error.h"
#include "session/modem_link.h"
#include "tests/session/link_fixture.h"

namespace linktest {
namespace {

using ExchangeTest = LinkTest;

// The command is written at virtual 0 ms, on a whole second of the calendar clock, so "more
// than 5 seconds" is first true 6000 ms after each sending.
constexpr std::uint64_t kAttemptMs = 6000;

// One entry for each line heard, in order, so comparing the whole vector checks the number of
// attempts as well as their speeds.
std::vector<std::uint32_t> SpeedsHeard(const ScriptedModem& modem)
{
    std::vector<std::uint32_t> speeds;
    for (const HeardLine& line : modem.heard()) speeds.push_back(line.speed);
    return speeds;
}

TEST_F(ExchangeTest, RefusedCommandFallsBackThroughAllSpeedsThenShowsMessage5Once)
{
    // "ERROR" does not contain the expected "OK", so it does not end an attempt; each one runs to
    // its time-out.
    modem.setRule(AnswerAlways({{2, "\r\nERROR\r\n"}}));
    expectMessageBoxes(1);
    // Filled beforehand to show that a failed exchange empties the reply rather than leaving the
    // caller's old text.
    std::string reply = "stale";

    EXPECT_EQ(SendAtCommand("AT+ISW?", "OK", reply, 0, false), 0);

    EXPECT_EQ(reply, "");
    ASSERT_EQ(modem.heard().size(), 3u);
    EXPECT_EQ(SpeedsHeard(modem), (std::vector<std::uint32_t>{115200, 57600, 19200}));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(modem.heard()[i].line, "AT+ISW?");
        // The attempts go out at 0, 6000 and 12000 ms, and the last one also waits its full time,
        // hence at least 18000 ms in all.
        EXPECT_EQ(modem.heard()[i].atMs, i * kAttemptMs);
    }
    EXPECT_GE(clock.monotonicMs(), 3 * kAttemptMs);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, StringText(IDS_NO_RESPONSE));
    EXPECT_EQ(boxes[0].icon, IDI_EXCLAMATION);
    ASSERT_TRUE(theLink);
    EXPECT_EQ(theLink->baudRate, 19200u);
    EXPECT_EQ(theLink->paceDelay, 30);

    // The lowered speed stays: the next exchange starts at 19200 with 30 ms pacing.
    modem.setRule(AnswerOkAt(19200));
    EXPECT_EQ(SendAtCommand("AT!00E2", "OK", reply, 1, false), 1);
    ASSERT_EQ(modem.heard().size(), 4u);
    EXPECT_EQ(modem.heard()[3].speed, 19200u);
    const std::vector<LineWrite>& w = modem.writes();
    ASSERT_GE(w.size(), 3u);
    // The last three writes belong to the command just sent; the gaps between them show that the
    // pacing is applied, not just stored.
    EXPECT_EQ(w[w.size() - 2].atMs - w[w.size() - 3].atMs, 30u);
    EXPECT_EQ(w[w.size() - 1].atMs - w[w.size() - 2].atMs, 30u);
}

TEST_F(ExchangeTest, AnswerAtSecondSpeedSucceedsAndLaterExchangesStartThere)
{
    modem.setRule(AnswerOkAt(57600));
    std::string reply;

    EXPECT_EQ(SendAtCommand("ATE0Q0V1", "OK", reply, 0, true), 1);

    EXPECT_EQ(reply, "\r\nOK\r\n");
    EXPECT_EQ(SpeedsHeard(modem), (std::vector<std::uint32_t>{115200, 57600}));
    EXPECT_EQ(modem.heard()[1].atMs, kAttemptMs);
    ASSERT_TRUE(theLink);
    EXPECT_EQ(theLink->paceDelay, 10);

    EXPECT_EQ(SendAtCommand("AT+ISW?", "OK", reply, 0, true), 1);
    // Only one more line, at 57600: the second exchange did not try 115200 again.
    EXPECT_EQ(SpeedsHeard(modem), (std::vector<std::uint32_t>{115200, 57600, 57600}));
}

TEST_F(ExchangeTest, TimeOutComesOnlyWhenMoreThanReplyTimeoutWholeSecondsPassed)
{
    struct Case {
        std::uint64_t answerAfterMs;
        std::size_t wantLines;  // 1: answered at the first speed; 2: fell back once
    };
    // Whole seconds are compared: at 5999 ms 5 have passed, which is not more than 5; at 6000 ms
    // it is 6, and the command goes out again.
    const Case cases[] = {{5999, 1}, {6000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answerAfterMs);
        CloseSession();
        CreateLink();
        ASSERT_EQ(theLink->OpenPort(kPortName), 0u);
        // The modem's record grows over the cases, so each counts only the lines added since here.
        const std::size_t before = modem.heard().size();
        // Starts on a whole second, as the first case.
        clock.advanceTo((clock.monotonicMs() / 1000 + 1) * 1000);
        // Only the first line of a case gets the delayed answer; a repeat at the next speed is
        // answered after 2 ms. Setting the rule anew resets the flag.
        modem.setRule([&, first = true](const std::string&, std::uint32_t) mutable {
            const std::uint64_t after = first ? c.answerAfterMs : 2;
            first = false;
            return std::vector<Chunk>{{after, "\r\nOK\r\n"}};
        });
        std::string reply;
        EXPECT_EQ(SendAtCommand("AT", "OK", reply, 0, false), 1);
        EXPECT_EQ(modem.heard().size() - before, c.wantLines);
        // Let the late answer of a timed-out attempt arrive before the next case.
        clock.advanceTo(clock.monotonicMs() + 10000);
    }
}

TEST_F(ExchangeTest, ArrivingDataDoesNotRestartTheTimeOut)
{
    // A dot every 500 ms keeps the line from falling silent, yet the second attempt must still go
    // out at 6000 ms, counted from the sending.
    for (std::uint64_t t = 2; t < 20000; t += 500) modem.sendAt(t, ".");
    modem.setRule(AnswerOkAt(57600));
    std::string reply;

    EXPECT_EQ(SendAtCommand("AT", "OK", reply, 0, false), 1);

    ASSERT_EQ(modem.heard().size(), 2u);
    EXPECT_EQ(modem.heard()[1].atMs, kAttemptMs);
}

// What one reply's chunks give: the reply of the exchange, and the reply of the next exchange
// ("AT", answered "\r\nOK\r\n"), which starts with whatever was left waiting.
struct ChunkCase {
    const char* name;
    std::string expected;
    // Each chunk's number is the delay in milliseconds after the command.
    std::vector<Chunk> chunks;
    std::string wantReply;
    std::string wantNextReply;
};

TEST_F(ExchangeTest, ReplyEndsWithTheChunkInWhichExpectedFirstAppears)
{
    // "TOKEN" contains "OK", so that listing ends the reply early and the real result is left to
    // answer the next command. For "OK\r\n", the search sees a CR LF added to the collected text,
    // which the reply itself does not get. The zero-byte chunk needs its length of 8 spelled out,
    // or the string would end at the zero.
    const ChunkCase cases[] = {
        {"split across two chunks", "OK", {{2, "\r\nO"}, {50, "K\r\n"}}, "\r\nOK\r\n", "\r\nOK\r\n"},
        {"OK inside a listing before the result",
         "OK",
         {{2, "\r\n0000 4F 4B TOKEN\r\n"}, {50, "\r\nOK\r\n"}},
         "\r\n0000 4F 4B TOKEN\r\n",
         "\r\nOK\r\n"},
        {"final CR LF after the OK chunk",
         "OK",
         {{2, "\r\nOK"}, {50, "\r\n"}},
         "\r\nOK",
         "\r\n\r\nOK\r\n"},
        {"expected ending in CR LF found at the end of the text",
         "OK\r\n",
         {{2, "\r\nOK"}},
         "\r\nOK",
         "\r\nOK\r\n"},
        {"chunk taken up to its first zero byte",
         "OK",
         {{2, std::string("\r\nO\0junk", 8)}, {50, "K\r\n"}},
         "\r\nOK\r\n",
         "\r\nOK\r\n"},
        {"case-sensitive", "OK", {{2, "\r\nok\r\n"}, {50, "\r\nOK\r\n"}}, "\r\nok\r\n\r\nOK\r\n",
         "\r\nOK\r\n"},
    };
    for (const ChunkCase& c : cases) {
        SCOPED_TRACE(c.name);
        modem.setRule([&](const std::string& line, std::uint32_t) {
            // Only the first command gets the case's chunks; the one after it gets a plain OK, so
            // anything extra in its reply was left over.
            return line == "ATX" ? c.chunks : std::vector<Chunk>{{2, "\r\nOK\r\n"}};
        });
        std::string reply;
        EXPECT_EQ(SendAtCommand("ATX", c.expected, reply, 0, false), 1);
        EXPECT_EQ(reply, c.wantReply);
        // Whatever the modem still sends lands in the queue before the next command.
        clock.advanceTo(clock.monotonicMs() + 100);
        EXPECT_EQ(SendAtCommand("AT", "OK", reply, 0, false), 1);
        EXPECT_EQ(reply, c.wantNextReply);
        clock.advanceTo(clock.monotonicMs() + 100);
        std::size_t stale = 0;
        // Empties the queue for the next case: where leftovers already held an "OK", the second
        // command's own answer is still waiting here.
        ASSERT_EQ(theLink->ReadAvailable(stale), 0u);
    }
}

TEST_F(ExchangeTest, CollectionStopsAtTheBufferBound)
{
    // The buffer holds 8192 bytes with the CR LF and the terminator of the search: 8189 of text.
    struct Case {
        std::size_t fill;
        int wantResult;
    };
    // With the "OK" behind the fill, 8187 makes 8189 bytes and just fits; 8188 makes one too many,
    // and the exchange fails.
    const Case cases[] = {{8187, 1}, {8188, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        const std::string text = std::string(c.fill, 'A') + "OK";
        modem.setRule([&](const std::string&, std::uint32_t speed) {
            // Silent at the lower speeds, so the overlong reply ends in the no-response message
            // after the fall-back.
            return speed == 115200 ? std::vector<Chunk>{{2, text}} : std::vector<Chunk>{};
        });
        expectMessageBoxes(c.wantResult == 1 ? 0 : 1);
        std::string reply;
        EXPECT_EQ(SendAtCommand("AT&V", "OK", reply, 0, false), c.wantResult);
        EXPECT_EQ(reply, c.wantResult == 1 ? text : "");
        if (c.wantResult == 0) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes.back().text, StringText(IDS_NO_RESPONSE));
        }
        // A failed case leaves the link at a lower speed, where the rule gives no answer; a case
        // added after it would fail without this.
        theLink->baudRate = 115200;
        theLink->ApplyLineSettings();
    }
}

TEST_F(ExchangeTest, CommandTooLongForTheWorkingAreaIsRefusedWithDeviceError)
{
    // The line, its CR LF and a terminator fit 8192 bytes up to a command of 8189 characters.
    struct Case {
        std::size_t length;
        int wantResult;
    };
    // 8189 characters, 2 for the CR LF and 1 for the terminator make 8192; one character more does
    // not fit.
    const Case cases[] = {{8189, 1}, {8190, 0}};
    modem.setRule(AnswerAlways({{2, "\r\nOK\r\n"}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::size_t linesBefore = modem.heard().size();
        const std::size_t boxesBefore = boxes.size();
        expectMessageBoxes(c.wantResult == 1 ? 0 : 1);
        // The length counts the "AT" too, so the filler is two shorter.
        const std::string command = "AT" + std::string(c.length - 2, '1');
        std::string reply;

        EXPECT_EQ(SendAtCommand(command, "OK", reply, 0, false), c.wantResult);

        if (c.wantResult == 1) {
            ASSERT_EQ(modem.heard().size(), linesBefore + 1);
            EXPECT_EQ(modem.heard().back().line, command);
        } else {
            // The refusal comes before anything is written, so the modem hears no line at any
            // speed.
            EXPECT_EQ(modem.heard().size(), linesBefore);
            ASSERT_EQ(boxes.size(), boxesBefore + 1);
            EXPECT_EQ(boxes.back().text, "Device Error.");
            EXPECT_EQ(boxes.back().icon, IDI_HAND);
        }
    }
}

TEST_F(ExchangeTest, DeviceVanishingMidExchangeFailsAtOnceWithoutRetry)
{
    // The command has gone out by then, but the reply time-out is still far off.
    modem.hangUpAt(100);
    expectMessageBoxes(1);
    std::string reply;

    EXPECT_EQ(SendAtCommand("AT&V", "OK", reply, 0, true), 0);

    EXPECT_EQ(modem.heard().size(), 1u);
    // Well below the 6000 ms of one attempt: a lost device ends the exchange without waiting or
    // trying a lower speed.
    EXPECT_LT(clock.monotonicMs(), 1000u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Device Error.");
    EXPECT_EQ(boxes[0].icon, IDI_HAND);
    // closeOnFailure: the session is over.
    EXPECT_FALSE(theLink);
    EXPECT_FALSE(modem.isOpen());
}

TEST_F(ExchangeTest, BytesWaitingBeforeTheCommandOpenTheReply)
{
    modem.sendAt(1, "\r\nRING\r\n");
    // Lets the RING arrive before the command is sent; it is then kept as the start of the reply,
    // not discarded.
    clock.advanceTo(10);
    modem.setRule(AnswerAlways({{2, "\r\nOK\r\n"}}));
    std::string reply;

    EXPECT_EQ(SendAtCommand("ATI3", "OK", reply, 0, false), 1);

    EXPECT_EQ(reply, "\r\nRING\r\n\r\nOK\r\n");
}

TEST_F(ExchangeTest, ExchangeAfterTheSessionEndedFailsWithDeviceError)
{
    // With no link left, the exchange must still return 0 and report through a message box.
    CloseSession();
    expectMessageBoxes(1);
    std::string reply;

    EXPECT_EQ(SendAtCommand("AT", "OK", reply, 0, false), 0);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Device Error.");
    EXPECT_TRUE(modem.heard().empty());
}

}  // namespace
}  // namespace linktest
