#include "link/at_exchange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/link_error.h"
#include "link/modem_link.h"
#include "platform/ui/messages.h"
#include "res/string_table.h"
#include "tests/link/link_fixture.h"

namespace linktest {
namespace {

using ExchangeTest = LinkTest;

// "More than 5 seconds" is first true 6000 ms after each sending.
constexpr std::uint64_t kAttemptMs = 6000;

std::vector<std::uint32_t> SpeedsHeard(const ScriptedModem& modem) {
    std::vector<std::uint32_t> speeds;
    for (const HeardLine& line : modem.heard()) speeds.push_back(line.speed);
    return speeds;
}

TEST_F(ExchangeTest, RefusedCommandFallsBackThroughAllSpeedsThenShowsMessage5Once) {
    modem.setRule(AnswerAlways({{2, "\r\nERROR\r\n"}}));
    expectMessageBoxes(1);
    std::string reply = "stale";

    EXPECT_EQ(SendAtCommand("AT+ISW?", "OK", reply, 0, false), 0);

    EXPECT_EQ(reply, "");
    ASSERT_EQ(modem.heard().size(), 3u);
    EXPECT_EQ(SpeedsHeard(modem), (std::vector<std::uint32_t>{115200, 57600, 19200}));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(modem.heard()[i].line, "AT+ISW?");
        EXPECT_EQ(modem.heard()[i].atMs, openedAtMs + i * kAttemptMs);
    }
    EXPECT_GE(clock.monotonicMs(), 3 * kAttemptMs);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, StringText(IDS_NO_RESPONSE));
    EXPECT_EQ(boxes[0].icon, IDI_EXCLAMATION);
    ASSERT_TRUE(theLink);
    EXPECT_EQ(theLink->baudRate, 19200u);
    EXPECT_EQ(theLink->paceDelay, 30);

    // The lowered speed stays: the next exchange starts at 19200 with 30 ms pacing.
    modem.setRule([](const std::string&, std::uint32_t speed) {
        return speed == 19200 ? std::vector<Chunk>{{2, "\r\n00E2: 28 00 00 04 \r\nOK\r\n"}}
                              : std::vector<Chunk>{};
    });
    EXPECT_EQ(SendAtCommand("AT!00E2", "OK", reply, 1, false), 1);
    ASSERT_EQ(modem.heard().size(), 4u);
    EXPECT_EQ(modem.heard()[3].speed, 19200u);
    const std::vector<LineWrite>& w = modem.writes();
    ASSERT_GE(w.size(), 3u);
    EXPECT_EQ(w[w.size() - 2].atMs - w[w.size() - 3].atMs, 30u);
    EXPECT_EQ(w[w.size() - 1].atMs - w[w.size() - 2].atMs, 30u);
}

TEST_F(ExchangeTest, AnswerAtSecondSpeedSucceedsAndLaterExchangesStartThere) {
    modem.setRule(AnswerOkAt(57600));
    std::string reply;

    EXPECT_EQ(SendAtCommand("ATE0Q0V1", "OK", reply, 0, true), 1);

    EXPECT_EQ(reply, "\r\nOK\r\n");
    EXPECT_EQ(SpeedsHeard(modem), (std::vector<std::uint32_t>{115200, 57600}));
    EXPECT_EQ(modem.heard()[1].atMs, openedAtMs + kAttemptMs);
    ASSERT_TRUE(theLink);
    EXPECT_EQ(theLink->paceDelay, 10);

    EXPECT_EQ(SendAtCommand("AT+ISW?", "OK", reply, 0, true), 1);
    EXPECT_EQ(SpeedsHeard(modem), (std::vector<std::uint32_t>{115200, 57600, 57600}));
}

TEST_F(ExchangeTest, TimeOutComesOnlyWhenMoreThanReplyTimeoutWholeSecondsPassed) {
    struct Case {
        std::uint64_t answerAfterMs;
        std::size_t wantLines;  // 1: answered at the first speed; 2: fell back once
    };
    const Case cases[] = {{5999, 1}, {6000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answerAfterMs);
        CloseSession();
        CreateLink();
        ASSERT_EQ(theLink->OpenPort(kPortName), 0u);
        const std::size_t before = modem.heard().size();
        // Starts on a whole second, as the first case.
        clock.advanceTo((clock.monotonicMs() / 1000 + 1) * 1000);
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

TEST_F(ExchangeTest, ArrivingDataDoesNotRestartTheTimeOut) {
    for (std::uint64_t t = 2; t < 20000; t += 500) modem.sendAt(t, ".");
    modem.setRule(AnswerOkAt(57600));
    std::string reply;

    EXPECT_EQ(SendAtCommand("AT", "OK", reply, 0, false), 1);

    ASSERT_EQ(modem.heard().size(), 2u);
    EXPECT_EQ(modem.heard()[1].atMs, openedAtMs + kAttemptMs);
}

// What one reply's chunks give: the reply of the exchange, and the reply of the next exchange
// ("AT", answered "\r\nOK\r\n"), which starts with whatever was left waiting.
struct ChunkCase {
    const char* name;
    std::string expected;
    std::vector<Chunk> chunks;
    std::string wantReply;
    std::string wantNextReply;
};

// Runs "ATX" answered by chunks, then "AT" answered "\r\nOK\r\n", and checks both replies: the
// second starts with whatever the first left waiting.
void ExpectReplies(ScriptedModem& modem, plat::VirtualClock& clock, const ChunkCase& c) {
    SCOPED_TRACE(c.name);
    modem.setRule([&](const std::string& line, std::uint32_t) {
        return line == "ATX" ? c.chunks : std::vector<Chunk>{{2, "\r\nOK\r\n"}};
    });
    std::string reply;
    EXPECT_EQ(SendAtCommand("ATX", c.expected, reply, 0, false), 1);
    EXPECT_EQ(reply, c.wantReply);
    // Whatever the modem still sends lands in the queue before the next command.
    clock.advanceTo(clock.monotonicMs() + 1000);
    EXPECT_EQ(SendAtCommand("AT", "OK", reply, 0, false), 1);
    EXPECT_EQ(reply, c.wantNextReply);
    clock.advanceTo(clock.monotonicMs() + 1000);
    std::size_t stale = 0;
    ASSERT_EQ(theLink->ReadAvailable(stale), 0u);
}

TEST_F(ExchangeTest, ReplyEndsWithTheChunkInWhichExpectedFirstAppearsAndItsLine) {
    const ChunkCase cases[] = {
        {"split across two chunks",
         "OK",
         {{2, "\r\nO"}, {50, "K\r\n"}},
         "\r\nOK\r\n",
         "\r\nOK\r\n"},
        {"OK inside a listing before the result",
         "OK",
         {{2, "\r\n0000 4F 4B TOKEN\r\n"}, {50, "\r\nOK\r\n"}},
         "\r\n0000 4F 4B TOKEN\r\n",
         "\r\nOK\r\n"},
        {"final CR LF a moment after the OK chunk",
         "OK",
         {{2, "\r\nOK"}, {90, "\r\n"}},
         "\r\nOK\r\n",
         "\r\nOK\r\n"},
        {"CONNECT takes the rest of its line",
         "CONNECT",
         {{2, "\r\nCONNECT"}, {20, " 64000"}, {40, "\r\n"}},
         "\r\nCONNECT 64000\r\n",
         "\r\nOK\r\n"},
        {"the line end's chunk is taken whole",
         "OK",
         {{2, "\r\nOK"}, {20, "\r\n\r\nBUSY\r\n"}},
         "\r\nOK\r\n\r\nBUSY\r\n",
         "\r\nOK\r\n"},
        {"the line end and the next line's first byte in one chunk",
         "OK",
         {{2, "\r\nOK"}, {20, "\r\n0"}},
         "\r\nOK\r\n0",
         "\r\nOK\r\n"},
        {"RING right after the OK",
         "OK",
         {{2, "\r\nOK"}, {20, "\r\n\r\nRING\r\n"}},
         "\r\nOK\r\n",
         "\r\nOK\r\n"},
        {"a line end long after the OK is this reply's, not the next one's",
         "OK",
         {{2, "\r\nOK"}, {500, "\r\n"}},
         "\r\nOK\r\n",
         "\r\nOK\r\n"},
        {"an LF long after the OK's CR",
         "OK",
         {{2, "\r\nOK\r"}, {2000, "\n"}},
         "\r\nOK\r\n",
         "\r\nOK\r\n"},
        {"a late line end split, with a NUL in it",
         "OK",
         {{2, "\r\nOK"}, {150, std::string("\r\0", 2)}, {400, "\n"}},
         "\r\nOK\r\n",
         "\r\nOK\r\n"},
        {"a late line end is dropped only once",
         "OK",
         {{2, "\r\nOK"}, {150, "\r\n\r\n"}},
         "\r\nOK\r\n",
         "\r\n\r\nOK\r\n"},
        {"expected ending in CR LF found at the end of the text, its line end never sent",
         "OK\r\n",
         {{2, "\r\nOK"}},
         "\r\nOK\r\n",
         "OK\r\n"},
        {"a line end never sent is not taken from text that follows",
         "OK",
         {{2, "\r\nOK"}, {300, "RING\r\n"}},
         "\r\nOK\r\n",
         "RING\r\n\r\nOK\r\n"},
        {"8-bit bytes ahead of the reply go, those inside it stay",
         "OK",
         {{2, "\x80\xfe\r\nB\xfcro \xe9\r\n\r\nOK\r\n"}},
         "\r\nB\xfcro \xe9\r\n\r\nOK\r\n",
         "\r\nOK\r\n"},
        {"NUL ahead of the reply",
         "OK",
         {{2, std::string("\0\r\nOK\r\n", 7)}},
         "\r\nOK\r\n",
         "\r\nOK\r\n"},
        {"NUL bytes alone, then the reply",
         "OK",
         {{2, std::string("\0\0", 2)}, {20, "\r\nOK\r\n"}},
         "\r\nOK\r\n",
         "\r\nOK\r\n"},
        {"NUL inside the expected text",
         "OK",
         {{2, std::string("\r\n12\0 34\r\n\r\nO\0K\r\n", 17)}},
         "\r\n12 34\r\n\r\nOK\r\n",
         "\r\nOK\r\n"},
        {"RING ahead of the reply",
         "OK",
         {{2, "\r\nRING\r\n04 04 01 04 01\r\n\r\nOK\r\n"}},
         "04 04 01 04 01\r\n\r\nOK\r\n",
         "\r\nOK\r\n"},
        {"two RINGs in a row ahead of the reply",
         "OK",
         {{2, "\r\nRING\r\n\r\nRING\r\n\r\nOK\r\n"}},
         "\r\nOK\r\n",
         "\r\nOK\r\n"},
        {"RING between the rows of a listing, cut across chunks",
         "OK",
         {{2, "\r\nDE00: 0B 30 31 \r\nRI"}, {20, "NG\r\n\r\nDE08: 33 34 \r\nOK\r\n"}},
         "\r\nDE00: 0B 30 31 \r\nDE08: 33 34 \r\nOK\r\n",
         "\r\nOK\r\n"},
        {"noise, then NO CARRIER and RING ahead",
         "OK",
         {{2, "\x80\xfe\r\nNO CARRIER\r\n\r\nRING\r\n\r\n14\r\n\r\nOK\r\n"}},
         "\r\n14\r\n\r\nOK\r\n",
         "\r\nOK\r\n"},
        {"a RING that is not a whole line stays",
         "OK",
         {{2, "\r\nRINGS\r\nOK\r\n"}},
         "\r\nRINGS\r\nOK\r\n",
         "\r\nOK\r\n"},
        {"case-sensitive",
         "OK",
         {{2, "\r\nok\r\n"}, {50, "\r\nOK\r\n"}},
         "\r\nok\r\n\r\nOK\r\n",
         "\r\nOK\r\n"},
    };
    for (const ChunkCase& c : cases) ExpectReplies(modem, clock, c);
}

// Every way a USB adapter can cut a reply's end, with the pieces a few milliseconds apart: the
// reply is complete and the next one starts at its first character, so fixed positions hold.
TEST_F(ExchangeTest, EverySplitOfTheReplysEndLeavesTheNextReplyUnshifted) {
    const std::string replies[] = {
        "\r\nOK\r\n",
        "04 04 01 04 01\r\n\r\nOK\r\n",
        "\r\nDE00: 0B 30 31 35 35 35 31 32 \r\nDE08: 33 34 30 30 00 00 00 00 \r\nOK\r\n",
    };
    for (const std::string& text : replies) {
        for (std::size_t cut = 1; cut < text.size(); ++cut) {
            for (std::size_t second = cut + 1; second <= text.size(); ++second) {
                std::vector<Chunk> chunks{{2, text.substr(0, cut)},
                                          {18, text.substr(cut, second - cut)}};
                if (second < text.size()) chunks.push_back({34, text.substr(second)});
                const std::string name =
                    "cut at " + std::to_string(cut) + " and " + std::to_string(second);
                ExpectReplies(modem, clock, {name.c_str(), "OK", chunks, text, "\r\nOK\r\n"});
            }
        }
    }
}

TEST_F(ExchangeTest, ReplyLongerThanTheBufferCompletesWithItsFirstPart) {
    // The buffer keeps 8189 characters; the search goes on over what no longer fits.
    struct Case {
        std::size_t fill;
        std::vector<std::size_t> cuts;  // where the text is cut into chunks
    };
    const Case cases[] = {
        {8187, {}}, {8188, {}}, {8189, {}}, {20000, {}}, {8188, {8189}}, {9000, {4000, 8189, 9001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        const std::string text = std::string(c.fill, 'A') + "OK\r\n";
        modem.setRule([&](const std::string&, std::uint32_t) {
            std::vector<Chunk> chunks;
            std::size_t from = 0;
            std::uint64_t at = 2;
            for (const std::size_t cut : c.cuts) {
                chunks.push_back({at++, text.substr(from, cut - from)});
                from = cut;
            }
            chunks.push_back({at, text.substr(from)});
            return chunks;
        });
        std::string reply;
        EXPECT_EQ(SendAtCommand("AT&V", "OK", reply, 0, false), 1);
        EXPECT_EQ(reply, text.substr(0, 8189));
        EXPECT_EQ(theLink->baudRate, 115200u);
        clock.advanceTo(clock.monotonicMs() + 1000);
    }
}

TEST_F(ExchangeTest, CalendarClockStepNeitherShortensNorStretchesTheWait) {
    struct Case {
        const char* name;
        std::int64_t stepMs;
        std::uint64_t startPhaseMs;  // where in a calendar second the command goes out
    };
    const Case cases[] = {
        {"forward an hour", 3600000, 0},
        {"back an hour", -3600000, 0},
        {"no step, mid-second", 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseSession();
        CreateLink();
        ASSERT_EQ(theLink->OpenPort(kPortName), 0u);
        clock.advanceTo((clock.monotonicMs() / 1000 + 1) * 1000 + c.startPhaseMs);
        const std::size_t before = modem.heard().size();
        std::vector<std::uint64_t> sentAt;
        modem.setRule([&](const std::string&, std::uint32_t) {
            sentAt.push_back(clock.monotonicMs());
            if (sentAt.size() == 1) {
                // The step comes while the exchange waits; the answer comes late but in time.
                clock.schedule(clock.monotonicMs() + 1000, [&] { clock.stepCalendar(c.stepMs); });
                return std::vector<Chunk>{{5990, "\r\nOK\r\n"}};
            }
            return std::vector<Chunk>{{2, "\r\nOK\r\n"}};
        });
        std::string reply;
        EXPECT_EQ(SendAtCommand("AT", "OK", reply, 0, false), 1);
        EXPECT_EQ(modem.heard().size() - before, 1u);

        // A silent modem: each attempt lasts replyTimeout + 1 seconds, whatever the calendar does.
        sentAt.clear();
        modem.setRule([&](const std::string&, std::uint32_t) {
            sentAt.push_back(clock.monotonicMs());
            clock.schedule(clock.monotonicMs() + 1000, [&] { clock.stepCalendar(c.stepMs); });
            return std::vector<Chunk>{};
        });
        expectMessageBoxes(1);
        EXPECT_EQ(SendAtCommand("AT", "OK", reply, 0, false), 0);
        ASSERT_EQ(sentAt.size(), 3u);
        EXPECT_EQ(sentAt[1] - sentAt[0], kAttemptMs);
        EXPECT_EQ(sentAt[2] - sentAt[1], kAttemptMs);
        clock.advanceTo(clock.monotonicMs() + 10000);
    }
}

TEST_F(ExchangeTest, CommandTooLongForTheWorkingAreaIsRefusedWithDeviceError) {
    // The line, its CR LF and a terminator fit 8192 bytes up to a command of 8189 characters.
    struct Case {
        std::size_t length;
        int wantResult;
    };
    const Case cases[] = {{8189, 1}, {8190, 0}};
    modem.setRule(AnswerAlways({{2, "\r\nOK\r\n"}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::size_t linesBefore = modem.heard().size();
        const std::size_t boxesBefore = boxes.size();
        expectMessageBoxes(c.wantResult == 1 ? 0 : 1);
        const std::string command = "AT" + std::string(c.length - 2, '1');
        std::string reply;

        EXPECT_EQ(SendAtCommand(command, "OK", reply, 0, false), c.wantResult);

        if (c.wantResult == 1) {
            ASSERT_EQ(modem.heard().size(), linesBefore + 1);
            EXPECT_EQ(modem.heard().back().line, command);
        } else {
            EXPECT_EQ(modem.heard().size(), linesBefore);
            ASSERT_EQ(boxes.size(), boxesBefore + 1);
            EXPECT_EQ(boxes.back().text, "Device Error.");
            EXPECT_EQ(boxes.back().icon, IDI_HAND);
        }
    }
}

TEST_F(ExchangeTest, DeviceVanishingMidExchangeFailsAtOnceWithoutRetry) {
    modem.hangUpAt(100);
    expectMessageBoxes(1);
    std::string reply;

    EXPECT_EQ(SendAtCommand("AT&V", "OK", reply, 0, true), 0);

    EXPECT_EQ(modem.heard().size(), 1u);
    EXPECT_LT(clock.monotonicMs(), 1000u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Device Error.");
    EXPECT_EQ(boxes[0].icon, IDI_HAND);
    // closeOnFailure: the session is over.
    EXPECT_FALSE(theLink);
    EXPECT_FALSE(modem.isOpen());
}

TEST_F(ExchangeTest, BytesWaitingBeforeTheCommandOpenTheReply) {
    modem.sendAt(1, "\r\nVeltrix Server Modem\r\n");
    clock.advanceTo(10);
    modem.setRule(AnswerAlways({{2, "\r\nOK\r\n"}}));
    std::string reply;

    EXPECT_EQ(SendAtCommand("ATI3", "OK", reply, 0, false), 1);

    EXPECT_EQ(reply, "\r\nVeltrix Server Modem\r\n\r\nOK\r\n");
}

// Line 1's and line 2's records: the same address in two banks.
const std::string kLine1Record = "\r\nDE00: 0B 30 31 35 35 35 31 32 \r\nDE08: 33 34 \r\nOK\r\n";
const std::string kLine2Record = "\r\nDE00: 0C 30 31 35 35 35 31 32 \r\nDE08: 33 35 \r\nOK\r\n";

// A modem that was only slow answers the command it timed out on as well as the one sent again,
// one answer right after the other; the exchange takes one of them and the next command its own.
TEST_F(ExchangeTest, ALateAnswerAfterATimeOutIsNeitherThisReplyNorTheNext) {
    const struct {
        const char* name;
        std::vector<Chunk> first;  // to the first sending, after its time-out
        std::vector<Chunk> again;  // to the second sending
    } cases[] = {
        {"both answers whole, back to back", {{8000, kLine1Record}}, {{2010, kLine1Record}}},
        {"the first answer's tail, then the second",
         {{2, kLine1Record.substr(0, 12)}, {8000, kLine1Record.substr(12)}},
         {{2010, kLine1Record}}},
        {"the second answer alone", {}, {{2, kLine1Record}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CreateLink();
        ASSERT_EQ(theLink->OpenPort(kPortName), 0u);
        int sendings = 0;
        modem.setRule([&](const std::string& line, std::uint32_t) {
            if (line == "AT!DE00B1") return std::vector<Chunk>{{2, kLine2Record}};
            return ++sendings == 1 ? c.first : c.again;
        });
        std::string reply;
        EXPECT_EQ(SendAtCommand("AT!DE00B0", "OK", reply, 2, false), 1);
        EXPECT_EQ(reply, kLine1Record);
        EXPECT_EQ(SendAtCommand("AT!DE00B1", "OK", reply, 2, false), 1);
        EXPECT_EQ(reply, kLine2Record);
        clock.advanceTo(clock.monotonicMs() + 20000);
    }
}

// Once a command timed out, what waits before the next sending is a late answer, not the start
// of the next reply; once a command is answered at its first sending, waiting bytes count again.
TEST_F(ExchangeTest, WhatWaitsAfterATimeOutIsDroppedBeforeTheNextSending) {
    int sendings = 0;
    modem.setRule([&](const std::string& line, std::uint32_t) {
        if (line == "AT!DE00B1") return std::vector<Chunk>{{2, kLine2Record}};
        if (line == "ATI3") return std::vector<Chunk>{{2, "\r\nOK\r\n"}};
        return ++sendings == 1 ? std::vector<Chunk>{{9000, kLine1Record}}
                               : std::vector<Chunk>{{2, kLine1Record}};
    });
    std::string reply;
    EXPECT_EQ(SendAtCommand("AT!DE00B0", "OK", reply, 2, false), 1);
    EXPECT_EQ(reply, kLine1Record);
    // The answer to the first sending arrives while nothing is asked.
    clock.advanceTo(clock.monotonicMs() + 5000);
    EXPECT_EQ(SendAtCommand("AT!DE00B1", "OK", reply, 2, false), 1);
    EXPECT_EQ(reply, kLine2Record);
    // In step again: bytes waiting before the command open its reply.
    modem.sendAt(clock.monotonicMs() + 1, "\r\nRINGING\r\n");
    clock.advanceTo(clock.monotonicMs() + 10);
    EXPECT_EQ(SendAtCommand("ATI3", "OK", reply, 0, false), 1);
    EXPECT_EQ(reply, "\r\nRINGING\r\n\r\nOK\r\n");
}

// The line end a reply still lacked is dropped only where it opens the next reply: at the first
// other byte it is forgotten, and an LF after that byte is the next reply's own.
TEST_F(ExchangeTest, ADueLineEndIsForgottenAtTheFirstOtherByte) {
    modem.setRule([](const std::string& line, std::uint32_t) {
        return line == "ATX" ? std::vector<Chunk>{{2, "\r\nOK"}}
                             : std::vector<Chunk>{{2, "0\n\r\nOK\r\n"}};
    });
    std::string reply;
    ASSERT_EQ(SendAtCommand("ATX", "OK", reply, 0, false), 1);
    ASSERT_EQ(theLink->lineEndDue, "\r\n");
    clock.advanceTo(clock.monotonicMs() + 1000);
    EXPECT_EQ(SendAtCommand("AT", "OK", reply, 0, false), 1);
    EXPECT_EQ(reply, "0\n\r\nOK\r\n");
}

// A command sent again after a time-out: a line end the reply before it still lacked is
// forgotten with the time-out (the answer of the sending again keeps its leading CR LF), and the
// answer is taken once the line has been quiet for 250 ms, not at the attempt's deadline.
TEST_F(ExchangeTest,
       ACommandSentAgainForgetsTheDueLineEndAndEndsAQuietQuarterSecondAfterItsAnswer) {
    modem.setRule([](const std::string& line, std::uint32_t speed) {
        if (line == "ATX") return std::vector<Chunk>{{2, "\r\nOK"}};
        return speed == 57600 ? std::vector<Chunk>{{2, "\r\n4\r\n\r\nOK\r\n"}}
                              : std::vector<Chunk>{};
    });
    std::string reply;
    ASSERT_EQ(SendAtCommand("ATX", "OK", reply, 0, false), 1);
    ASSERT_EQ(theLink->lineEndDue, "\r\n");
    EXPECT_EQ(SendAtCommand("AT+ISW?", "OK", reply, 0, false), 1);
    EXPECT_EQ(reply, "\r\n4\r\n\r\nOK\r\n");
    ASSERT_EQ(modem.heard().size(), 3u);
    EXPECT_EQ(clock.monotonicMs(), modem.heard()[2].atMs + 2 + 250);
}

// Of the answers to a command sent again, the last whole one is kept: an "OK" inside a word is
// no result line.
TEST_F(ExchangeTest, AnOkInsideAWordIsNoResultLineOfAnAnswerToACommandSentAgain) {
    const std::string answer = "\r\nBOOK 1 TOKEN\r\n\r\nOK\r\n";
    int sendings = 0;
    modem.setRule([&](const std::string&, std::uint32_t) {
        return ++sendings == 1 ? std::vector<Chunk>{{8000, answer}}
                               : std::vector<Chunk>{{2010, answer}};
    });
    std::string reply;
    EXPECT_EQ(SendAtCommand("ATI3", "OK", reply, 0, false), 1);
    EXPECT_EQ(reply, answer);
}

// A late answer longer than the receive area is dropped whole before the next sending.
TEST_F(ExchangeTest, ALateAnswerLongerThanTheReceiveAreaIsDroppedWhole) {
    const std::string late = std::string(LINK_BUFFER_SIZE + 1000, 'x') + kLine1Record;
    int sendings = 0;
    modem.setRule([&](const std::string& line, std::uint32_t) {
        if (line == "AT!DE00B1") return std::vector<Chunk>{{2, kLine2Record}};
        return ++sendings == 1 ? std::vector<Chunk>{{9000, late}}
                               : std::vector<Chunk>{{2, kLine1Record}};
    });
    std::string reply;
    EXPECT_EQ(SendAtCommand("AT!DE00B0", "OK", reply, 2, false), 1);
    clock.advanceTo(clock.monotonicMs() + 5000);
    EXPECT_EQ(SendAtCommand("AT!DE00B1", "OK", reply, 2, false), 1);
    EXPECT_EQ(reply, kLine2Record);
}

// A display whose first row opens with another address (a late answer to another display) fails
// the exchange with message 3 instead of showing wrong values; a row that opens otherwise is
// taken, the readers skip its first 8 characters.
TEST_F(ExchangeTest, ADisplayAnsweredFromAnotherAddressFailsWithMessage3) {
    const struct {
        const char* command;
        const char* answer;
        int want;
    } cases[] = {
        {"AT!DE00B0", "\r\nDE08: 33 34 \r\nOK\r\n", 0},
        {"AT!DE00B0", "\r\nde08: 33 34 \r\nOK\r\n", 0},
        {"AT!9A00", "\r\nB300: 00 \r\nOK\r\n", 0},
        {"AT!DE00B0", "\r\n0000 DE00: 0B \r\nOK\r\n", 0},
        {"AT!00e2", "\r\n00E2: 28 00 00 04 \r\nOK\r\n", 1},
        {"AT!9A00", "\r\n9A00: 00 \r\nOK\r\n", 1},
        {"AT!DE00B0", "\r\nDE00  0B 30 31 \r\nOK\r\n", 1},
        {"AT!DE00B0", "\r\nde00: 0B 30 31 \r\nOK\r\n", 1},
        {"AT!DE00B0", "\r\n  DE08: 0B \r\nOK\r\n", 1},
        {"AT!DE00B0", "31 32 \r\nDE08: 33 34 \r\nOK\r\n", 1},
        {"AT!DE00B0", "\r\nDE0\r\nOK\r\n", 1},
        {"AT!00E2", "\r\nOK\r\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " answered " + c.answer);
        boxes.clear();
        if (c.want == 0) expectMessageBoxes(1);
        modem.setRule(AnswerAlways({{2, c.answer}}));
        std::string reply;
        EXPECT_EQ(SendAtCommand(c.command, "OK", reply, 1, false), c.want);
        EXPECT_EQ(reply, c.want == 1 ? c.answer : "");
        ASSERT_EQ(boxes.size(), c.want == 0 ? 1u : 0u);
        if (c.want == 0) {
            EXPECT_EQ(boxes[0].text, StringText(IDS_BAD_RESPONSE));
        }
        // Sent once: a wrong answer is no time-out.
        clock.advanceTo(clock.monotonicMs() + 1000);
    }
    // The same text without continuation characters is no display.
    modem.setRule(AnswerAlways({{2, "\r\nDE08: 33 34 \r\nOK\r\n"}}));
    std::string reply;
    EXPECT_EQ(SendAtCommand("AT!DE00B0", "OK", reply, 0, false), 1);
}

// A display answered from another address was answered late: its own answer, which comes after
// the refusal, is dropped before the next sending, never taken as the next display's reply.
TEST_F(ExchangeTest, WhatComesAfterADisplayFromAnotherAddressIsALateAnswer) {
    modem.setRule([](const std::string& line, std::uint32_t) {
        if (line == "AT!DE00B0") {
            return std::vector<Chunk>{{2, "\r\nDE08: 33 34 \r\nOK\r\n"}, {300, kLine1Record}};
        }
        return std::vector<Chunk>{{2, kLine2Record}};
    });
    expectMessageBoxes(1);
    std::string reply;
    EXPECT_EQ(SendAtCommand("AT!DE00B0", "OK", reply, 2, false), 0);
    clock.advanceTo(clock.monotonicMs() + 1000);
    EXPECT_EQ(SendAtCommand("AT!DE00B1", "OK", reply, 2, false), 1);
    EXPECT_EQ(reply, kLine2Record);
}

TEST_F(ExchangeTest, ExchangeAfterTheSessionEndedFailsWithDeviceError) {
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
