// Misbehaviour on purpose, and the line speed rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host_port.h"

namespace sim::test {
namespace {

using FaultsTest = QuietModemTest;

// Line noise as a UART makes it of bits at another rate: NULs and bytes with the high bit set.
bool IsLineNoise(const std::string& bytes) {
    // The empty case needs its own test: all_of is true for an empty range, so silence would
    // otherwise count as noise.
    return !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return c == '\0' || (static_cast<unsigned char>(c) & 0x80) != 0;
    });
}

TEST_F(FaultsTest, AWrongSpeedOrFramingGivesNoiseNotSilenceAndRunsNothing) {
    host_->send("ATE1\r\n");
    ASSERT_EQ(host_->readFor(100), "\r\nOK\r\n\n");  // the new echo holds from the LF
    const std::uint32_t commands = modem_.device().commandCount();
    // Each row differs in exactly one field from the 115200, 8, 0, 0 that setSpeed() applies, so a
    // mismatch in any single setting is shown to be enough.
    const plat::CommState states[] = {
        {9600, 8, 0, 0}, {115200, 7, 0, 0}, {115200, 8, 2, 0}, {115200, 8, 0, 2}};
    for (const plat::CommState& state : states) {
        SCOPED_TRACE(state.baudRate);
        ASSERT_EQ(host_->port().setState(state), 0u);
        host_->send("AT\r\n");
        // The echo of what the device's receiver made of it, garbled again on the way back.
        const std::string heard = host_->readFor(6000);
        EXPECT_TRUE(IsLineNoise(heard)) << testing::PrintToString(heard);
        EXPECT_NE(heard.find('\0'), std::string::npos);
    }
    EXPECT_EQ(modem_.device().commandCount(), commands);
    // setSpeed() sets all four fields, so this also undoes the changed last field of the final
    // row.
    host_->setSpeed(115200);
    // The echo holds "ATE0" and its CR but not the LF: the CR runs the line, and echo is off by
    // the time the LF arrives.
    EXPECT_EQ(command("ATE0"), "ATE0\r\r\nOK\r\n");
    // The bytes sent at the wrong settings are in the transcript, with the speed they came at.
    const auto& entries = modem_.transcript().entries();
    const auto slow = std::find_if(entries.begin(), entries.end(),
                                   [](const TranscriptEntry& e) { return e.baud == 9600; });
    ASSERT_NE(slow, entries.end());
    EXPECT_EQ(slow->direction, Direction::received);
    EXPECT_EQ(slow->bytes, "AT\r\n");
}

TEST(FixedSpeedModem, AnswersOnlyAtItsOwnSpeedAndIsNoiseAtAnother) {
    for (std::uint32_t speed : {57600u, 19200u}) {
        SCOPED_TRACE(speed);
        plat::VirtualClock clock;
        // The scope has to be in place before the host reads, because HostPort measures its
        // time-outs on plat::clock().
        plat::ClockScope scope(clock);
        DeviceConfig config;
        config.autobaud = false;
        config.speed = speed;
        InProcessModem modem(clock, config);
        modem.attach("COM7");
        HostPort host("COM7", 115200);
        // Neither speed in the loop is 115200, so this first line always meets a mismatch.
        host.send("ATE0\r\n");
        EXPECT_TRUE(IsLineNoise(host.readFor(6000)));
        EXPECT_EQ(modem.device().commandCount(), 0u);
        host.setSpeed(speed);
        host.send("ATE0\r\n");
        // The echo is still there, which shows that the ATE0 sent at the wrong speed did not take
        // effect.
        EXPECT_EQ(host.readUntil("OK\r\n"), "ATE0\r\r\nOK\r\n");
    }
}

TEST(DefaultModem, AnswersAtEachOfTheThreeSpeedsAndAtTheirRate) {
    plat::VirtualClock clock;
    plat::ClockScope scope(clock);
    InProcessModem modem(clock, DeviceConfig{});
    modem.attach("COM7");
    HostPort host("COM7", 115200);
    host.send("ATE0\r\n");
    EXPECT_EQ(host.readUntil("OK\r\n"), "ATE0\r\r\nOK\r\n");
    for (std::uint32_t speed : {57600u, 19200u}) {
        SCOPED_TRACE(speed);
        host.setSpeed(speed);
        host.send("AT\r\n");
        EXPECT_EQ(host.readUntil("OK\r\n"), "\r\nOK\r\n");
        EXPECT_EQ(modem.transcript().entries().back().baud, speed);
    }
    host.setSpeed(9600);
    host.send("AT\r\n");
    EXPECT_EQ(host.readFor(6000), "");  // echo is off: the noise it heard goes nowhere
    // The three are ATE0 at 115200 and one AT each at 57600 and 19200; the line sent at 9600 adds
    // none.
    EXPECT_EQ(modem.device().commandCount(), 3u);
}

TEST_F(FaultsTest, NoiseOnASpeedChangeComesAheadOfTheNextReply) {
    modem_.faults().speedChangeNoise = 4;
    host_->setSpeed(57600);
    const std::string reply = command("AT");
    // Four bytes of noise and the six of "\r\nOK\r\n". The assertion also keeps the substr calls
    // below within the string.
    ASSERT_EQ(reply.size(), 10u);
    EXPECT_TRUE(IsLineNoise(reply.substr(0, 4)));
    EXPECT_EQ(reply.substr(4), "\r\nOK\r\n");
    // Setting the same speed again is no change.
    host_->setSpeed(57600);
    EXPECT_EQ(command("AT"), "\r\nOK\r\n");
}

TEST_F(FaultsTest, HoldsTheTailOfEveryReplyBack) {
    // The six-byte reply splits into four bytes and a tail of two, which with the received command
    // makes three transcript entries.
    modem_.faults().tailBytes = 2;
    modem_.faults().tailDelayMs = 30;
    EXPECT_EQ(command("AT"), "\r\nOK\r\n");
    const auto& entries = modem_.transcript().entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].bytes, "\r\nOK");
    EXPECT_EQ(entries[2].bytes, "\r\n");
    EXPECT_GE(entries[2].timeMs - entries[1].timeMs, 30u);
    // A reply no longer than the tail goes whole.
    modem_.faults().tailBytes = 6;
    modem_.transcript().clear();
    EXPECT_EQ(command("AT"), "\r\nOK\r\n");
    EXPECT_EQ(modem_.transcript().entries().size(), 2u);
}

TEST_F(FaultsTest, StallsTheChosenReplyOnceAndAnswersWhatCameMeanwhileAfterIt) {
    // Written in lower case while the command is sent in upper case, so the match must ignore
    // case.
    modem_.faults().stallCommand = "!00e2";
    modem_.faults().stallAfterBytes = 9;
    modem_.faults().stallMs = 8000;
    EXPECT_EQ(command("AT"), "\r\nOK\r\n");
    // The line, then a CR that asks for a second row and a space that closes the display, all sent
    // before the stall is over.
    host_->send("AT!00E2\r\n\r ");
    const std::uint64_t sent = now();
    // The first nine bytes, then nothing while the output is held.
    EXPECT_EQ(host_->readFor(7000), "\r\n00E2: 2");
    host_->send("ATI14\r\n");
    // The codes of ATI14 end in "01", so this text matches the end of the second reply and not the
    // OK of the display. The rest begins with "8 " because the stall cut the byte "28" after its
    // first digit.
    const std::string rest = host_->readUntil("01\r\n\r\nOK\r\n");
    EXPECT_GE(now() - sent, 8000u);
    EXPECT_TRUE(rest.starts_with("8 ")) << rest;
    EXPECT_NE(rest.find("\r\n00EA: "), std::string::npos) << rest;
    EXPECT_TRUE(rest.ends_with(" \r\nOK\r\n04 04 01 04 01\r\n\r\nOK\r\n")) << rest;
    // Once only.
    const std::uint64_t again = now();
    // The space closes the display after its first row; the CR LF that command() adds then makes
    // an empty line.
    EXPECT_NE(command("AT!00E2\r ").find("OK"), std::string::npos);
    EXPECT_LT(now() - again, 100u);
}

// A stall whose point the reply did not reach ends with the opening: the next program's replies
// come at once.
TEST_F(FaultsTest, AStallNotReachedWhenThePortClosesHoldsNothingOfTheNextOpening) {
    const std::size_t replyBytes = command("AT!00E2\r ").size();
    modem_.faults().stallCommand = "!00e2";
    // One byte beyond the end of the measured reply, so the stall is set for this command but its
    // point is never reached.
    modem_.faults().stallAfterBytes = replyBytes + 1;
    modem_.faults().stallMs = 8000;
    ASSERT_EQ(command("AT!00E2\r ").size(), replyBytes);
    // The old port must be closed first: in the assignment below the new HostPort is built before
    // the old one is destroyed, and two would be open at once.
    host_.reset();
    host_ = std::make_unique<HostPort>("COM7", 115200);
    const std::uint64_t opened = now();
    EXPECT_NE(command("AT").find("OK"), std::string::npos);
    EXPECT_LT(now() - opened, 100u);
}

TEST_F(FaultsTest, HoldsTheLineEndOfEveryReplyButNotADisplaysRows) {
    modem_.faults().lateLineEndMs = 200;
    EXPECT_EQ(command("AT!00E2\r "), "\r\n00E2: 28 00 00 00 00 00 00 00 \r\nOK\r\n");
    std::vector<std::string> sent;
    std::vector<std::uint64_t> at;
    for (const TranscriptEntry& e : modem_.transcript().entries()) {
        if (e.direction != Direction::sent) continue;
        sent.push_back(e.bytes);
        at.push_back(e.timeMs);
    }
    // The row, then "\r\nOK", then the held CR LF. The row goes out in one piece, as it ends in a
    // space and not in a line end.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1], "\r\nOK");
    EXPECT_EQ(sent[2], "\r\n");
    EXPECT_GE(at[2] - at[1], 200u);
}

TEST_F(FaultsTest, PutsANulInTheMiddleOfEveryReply) {
    modem_.faults().nulInside = true;
    // The explicit length is needed because a string built from the bare literal would stop at the
    // NUL. It sits at index 6 / 2 = 3 and splits "OK", so command() finds no match and reads until
    // its time-out.
    EXPECT_EQ(command("AT"), std::string("\r\nO\0K\r\n", 7));
    // Here the 22-byte reply takes its NUL at index 11, which leaves the closing "OK\r\n" whole
    // for the match.
    EXPECT_EQ(command("ATI14", "OK\r\n"), std::string("04 04 01 04\0 01\r\n\r\nOK\r\n", 23));
}

TEST_F(FaultsTest, AnswersTheContinuationCRsOfADisplayInBursts) {
    modem_.faults().displayBurst = 3;
    // The line brings the first row and the five CRs one more each, six in all; every row has a
    // single colon, which is what gets counted.
    host_->send("AT!0000\r\n\r\r\r\r\r ");
    const std::string listing = host_->readUntil("OK\r\n");
    EXPECT_EQ(std::count(listing.begin(), listing.end(), ':'), 6);
    // The first row at once, then the CRs' rows three at a time, the last two with the OK.
    std::vector<std::size_t> rows;
    for (const TranscriptEntry& e : modem_.transcript().entries())
        if (e.direction == Direction::sent)
            rows.push_back(
                static_cast<std::size_t>(std::count(e.bytes.begin(), e.bytes.end(), ':')));
    EXPECT_EQ(rows, (std::vector<std::size_t>{1, 3, 2}));
    EXPECT_NE(modem_.transcript().entries().back().bytes.find("\r\nOK\r\n"), std::string::npos);
}

TEST_F(FaultsTest, ScriptsTheCodesOfATI14QueryByQuery) {
    // Layer 1 deactivated with layer 2 established: a state the interface itself never shows.
    modem_.faults().portStates = {"01 04 01 04 01", "04 02 00 04 01"};
    EXPECT_EQ(command("ATI14"), "01 04 01 04 01\r\n\r\nOK\r\n");
    EXPECT_EQ(command("ATI14"), "04 02 00 04 01\r\n\r\nOK\r\n");
    EXPECT_EQ(command("ATI14"), "04 02 00 04 01\r\n\r\nOK\r\n");
    modem_.faults().portStates.clear();
    EXPECT_EQ(command("ATI14"), "04 04 01 04 01\r\n\r\nOK\r\n");
}

TEST_F(FaultsTest, SpeaksUnsolicitedBetweenExchangesAtOpenAndWhenAsked) {
    // Counts on from the present value because the fixture's own ATE0Q0V1 has already been
    // counted.
    const std::uint32_t next = modem_.device().commandCount() + 1;
    modem_.faults().unsolicited = {{Unsolicited::Kind::ring, next, 10},
                                   {Unsolicited::Kind::lineBreak, next + 1, 0},
                                   {Unsolicited::Kind::banner, 0, 5}};
    EXPECT_EQ(command("AT"), "\r\nOK\r\n");
    EXPECT_EQ(host_->readFor(100), "\r\nRING\r\n");
    EXPECT_EQ(command("AT"), "\r\nOK\r\n");
    // The line break reaches the host as a single NUL byte.
    EXPECT_EQ(host_->readFor(100), std::string(1, '\0'));
    // At the port's opening: the banner of a device that has just come up.
    host_.reset();
    HostPort again("COM7", 115200);
    EXPECT_EQ(again.readFor(100), "\r\nVeltrix Server Modem\r\nFirmware 2.14\r\n");
    // At a moment of the test's choosing, after what is queued.
    modem_.device().sendUnsolicited(Unsolicited::Kind::noCarrier, now() + 500);
    // Ends one millisecond before the moment given to sendUnsolicited(), which is an absolute
    // time; the next read spans it.
    EXPECT_EQ(again.readFor(499), "");
    EXPECT_EQ(again.readFor(100), "\r\nNO CARRIER\r\n");
}

TEST_F(FaultsTest, TheFarEndHangsUpAConnectedCall) {
    modem_.faults().farEndHangUpMs = 2000;
    EXPECT_NE(command("ATD5551236", "CONNECT 64000\r\n").find("CONNECT"), std::string::npos);
    EXPECT_EQ(modem_.device().mode(), Modem::Mode::online);
    // The window is 100 ms longer than the hang-up delay.
    EXPECT_EQ(host_->readUntil("NO CARRIER\r\n", 2100), "\r\nNO CARRIER\r\n");
    EXPECT_EQ(modem_.device().mode(), Modem::Mode::command);
    EXPECT_EQ(modem_.device().call().state(), CallControl::State::idle);
    // The escape the utility sends next finds the device in command mode: no "OK" for it.
    host_->send("+++\r\n");
    EXPECT_EQ(host_->readFor(2000), "");
    EXPECT_EQ(command("AT"), "\r\nOK\r\n");
}

TEST_F(FaultsTest, SilenceAnswersNothingUntilItIsSwitchedOff) {
    modem_.faults().silent = true;
    host_->send("AT\r\n");
    EXPECT_EQ(host_->readFor(6000), "");
    modem_.faults().silent = false;
    EXPECT_EQ(command("AT"), "\r\nOK\r\n");
}

TEST_F(FaultsTest, RefusesTheNamedCommandsOnly) {
    // The entries match whatever their case, and "&Z5" covers that number only: &Z4=1 is still
    // accepted below.
    modem_.faults().errorCommands = {"+ih", "&Z5"};
    // A refusal contains no OK to wait for. The CR LF waited for already opens the reply, but
    // readUntil() drains the port before it looks, so the seven characters of "\r\nERROR" are
    // there to compare.
    EXPECT_EQ(command("AT+IH?", "\r\n", 1000).substr(0, 7), "\r\nERROR");
    EXPECT_EQ(command("AT&Z5=1", "\r\n", 1000).substr(0, 7), "\r\nERROR");
    EXPECT_EQ(command("AT+IN?").substr(0, 2), "\r\n");
    EXPECT_NE(command("AT+IN?").find("OK"), std::string::npos);
    EXPECT_EQ(command("AT&Z4=1"), "\r\nOK\r\n");
}

TEST_F(FaultsTest, PutsNoiseAheadOfEveryReply) {
    modem_.faults().garbageBytes = 3;
    modem_.faults().nulBytes = 2;
    const std::string reply = command("AT");
    // Three bytes of garbage, two NULs and the six-byte reply, in that order.
    ASSERT_EQ(reply.size(), 11u);
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(static_cast<unsigned char>(reply[static_cast<std::size_t>(i)]), 0x80);
    EXPECT_EQ(reply.substr(3), std::string("\0\0\r\nOK\r\n", 8));
}

TEST_F(FaultsTest, CutsRepliesIntoChunksWithGapsBetween) {
    modem_.faults().chunkSize = 2;
    modem_.faults().chunkGapMs = 40;
    host_->send("AT\r\n");
    const std::uint64_t sent = now();
    EXPECT_EQ(host_->readUntil("OK\r\n"), "\r\nOK\r\n");
    const auto& entries = modem_.transcript().entries();
    ASSERT_EQ(entries.size(), 4u);  // the command, then three chunks
    EXPECT_EQ(entries[1].bytes, "\r\n");
    EXPECT_EQ(entries[2].bytes, "OK");
    EXPECT_EQ(entries[3].bytes, "\r\n");
    EXPECT_GE(entries[2].timeMs - entries[1].timeMs, 40u);
    EXPECT_GE(entries[3].timeMs - entries[2].timeMs, 40u);
    // Six bytes in chunks of two leave two gaps, hence 2 * 40 ms.
    EXPECT_GE(now() - sent, 80u);
}

TEST_F(FaultsTest, SendsRepliesLongerThanTheUtilitysBuffer) {
    modem_.faults().longReply = true;
    const std::string reply = command("AT", "OK\r\n", 60000);
    EXPECT_GT(reply.size(), 8192u);
    // The first OK found is the closing one, so the filler before it cannot end a read early.
    EXPECT_EQ(reply.find("OK"), reply.size() - 4);
}

TEST_F(FaultsTest, DelaysEveryReply) {
    modem_.faults().replyDelayMs = 4000;
    host_->send("AT\r\n");
    EXPECT_EQ(host_->readFor(3900), "");
    EXPECT_EQ(host_->readUntil("OK\r\n", 1000), "\r\nOK\r\n");
}

TEST_F(FaultsTest, DropsTheLineAfterTheNthCommandsReply) {
    // An absolute command count, so the commands already counted are added in.
    modem_.faults().dropAfterCommands = modem_.device().commandCount() + 2;
    EXPECT_EQ(command("AT"), "\r\nOK\r\n");
    EXPECT_EQ(host_->error(), 0u);
    EXPECT_EQ(command("AT"), "\r\nOK\r\n");
    // error() only reports the latest port operation, so the drop shows once another read has been
    // tried.
    host_->readFor(100);
    EXPECT_NE(host_->error(), 0u);
    std::size_t written = 0;
    EXPECT_NE(host_->port().write("AT\r\n", 4, written), 0u);
}

TEST_F(FaultsTest, DropsTheLineOnDemandAndTakesANewOpen) {
    modem_.dropLine();
    std::size_t queued = 0;
    EXPECT_NE(host_->port().clearErrors(queued), 0u);
    // The failed port is given up before the name is opened again; the simulated device itself
    // keeps running.
    host_.reset();
    HostPort again("COM7", 115200);
    ASSERT_EQ(again.error(), 0u);
    again.send("AT\r\n");
    EXPECT_EQ(again.readUntil("OK\r\n"), "\r\nOK\r\n");
}

}  // namespace
}  // namespace sim::test
