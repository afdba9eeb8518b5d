// Misbehaviour on purpose, and the line speed rule.
#include <gtest/gtest.h>

#include <string>

#include "host_port.h"

namespace sim::test {
namespace {

using FaultsTest = QuietModemTest;

TEST_F(FaultsTest, StaysSilentAtAnyOtherSpeedOrFraming) {
    struct Case {
        plat::CommState state;
    };
    const Case cases[] = {{{57600, 8, 0, 0}}, {{19200, 8, 0, 0}}, {{115200, 7, 0, 0}}, {{115200, 8, 2, 0}},
                          {{115200, 8, 0, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state.baudRate);
        ASSERT_EQ(host_->port().setState(c.state), 0u);
        host_->send("AT\r\n");
        EXPECT_EQ(host_->readFor(6000), "");
    }
    host_->setSpeed(115200);
    EXPECT_EQ(command("AT"), "\r\nOK\r\n");
    // The bytes sent at the wrong speeds are in the transcript, with the speed they came at.
    const auto& entries = modem_.transcript().entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().baud, 57600u);
    EXPECT_EQ(entries.front().bytes, "AT\r\n");
}

TEST(SlowModem, AnswersOnlyAtItsOwnSpeed) {
    for (std::uint32_t speed : {57600u, 19200u}) {
        SCOPED_TRACE(speed);
        plat::VirtualClock clock;
        plat::ClockScope scope(clock);
        DeviceConfig config;
        config.speed = speed;
        InProcessModem modem(clock, config);
        modem.attach("COM7");
        HostPort host("COM7", 115200);
        host.send("ATE0\r\n");
        EXPECT_EQ(host.readFor(6000), "");
        host.setSpeed(speed);
        host.send("ATE0\r\n");
        EXPECT_EQ(host.readUntil("OK\r\n"), "ATE0\r\r\nOK\r\n");
    }
}

TEST(AutobaudModem, AnswersAtEachOfTheThreeSpeedsAndAtTheirRate) {
    plat::VirtualClock clock;
    plat::ClockScope scope(clock);
    DeviceConfig config;
    config.autobaud = true;
    InProcessModem modem(clock, config);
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
    EXPECT_EQ(host.readFor(6000), "");
}

TEST_F(FaultsTest, SilenceAnswersNothingUntilItIsSwitchedOff) {
    modem_.faults().silent = true;
    host_->send("AT\r\n");
    EXPECT_EQ(host_->readFor(6000), "");
    modem_.faults().silent = false;
    EXPECT_EQ(command("AT"), "\r\nOK\r\n");
}

TEST_F(FaultsTest, RefusesTheNamedCommandsOnly) {
    modem_.faults().errorCommands = {"+ih", "&Z5"};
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
    ASSERT_EQ(reply.size(), 11u);
    for (int i = 0; i < 3; ++i) EXPECT_GE(static_cast<unsigned char>(reply[static_cast<std::size_t>(i)]), 0x80);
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
    EXPECT_GE(now() - sent, 80u);
}

TEST_F(FaultsTest, SendsRepliesLongerThanTheUtilitysBuffer) {
    modem_.faults().longReply = true;
    const std::string reply = command("AT", "OK\r\n", 60000);
    EXPECT_GT(reply.size(), 8192u);
    EXPECT_EQ(reply.find("OK"), reply.size() - 4);
}

TEST_F(FaultsTest, DelaysEveryReply) {
    modem_.faults().replyDelayMs = 4000;
    host_->send("AT\r\n");
    EXPECT_EQ(host_->readFor(3900), "");
    EXPECT_EQ(host_->readUntil("OK\r\n", 1000), "\r\nOK\r\n");
}

TEST_F(FaultsTest, DropsTheLineAfterTheNthCommandsReply) {
    modem_.faults().dropAfterCommands = modem_.device().commandCount() + 2;
    EXPECT_EQ(command("AT"), "\r\nOK\r\n");
    EXPECT_EQ(host_->error(), 0u);
    EXPECT_EQ(command("AT"), "\r\nOK\r\n");
    host_->readFor(100);
    EXPECT_NE(host_->error(), 0u);
    std::size_t written = 0;
    EXPECT_NE(host_->port().write("AT\r\n", 4, written), 0u);
}

TEST_F(FaultsTest, DropsTheLineOnDemandAndTakesANewOpen) {
    modem_.dropLine();
    std::size_t queued = 0;
    EXPECT_NE(host_->port().clearErrors(queued), 0u);
    host_.reset();
    HostPort again("COM7", 115200);
    ASSERT_EQ(again.error(), 0u);
    again.send("AT\r\n");
    EXPECT_EQ(again.readUntil("OK\r\n"), "\r\nOK\r\n");
}

}  // namespace
}  // namespace sim::test
