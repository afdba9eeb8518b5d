// The command set over the in-process port: result codes, settings, profile, clock, identification.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "host_port.h"
#include "tests/support/temp_dir.h"

namespace sim::test {
namespace {

using CommandsTest = ModemTest;
using QuietCommandsTest = QuietModemTest;

TEST_F(CommandsTest, EchoesUntilTheLineSwitchesItOffAndFramesResultCodes) {
    // The echo contains the line's own CR and the reply opens with CR LF, hence the two CRs in a
    // row. This line is still echoed because echo was on when its characters arrived; E0 takes
    // effect from the next one.
    EXPECT_EQ(command("ATE0Q0V1"), "ATE0Q0V1\r\r\nOK\r\n");
    EXPECT_EQ(command("AT"), "\r\nOK\r\n");
    EXPECT_EQ(command("at"), "\r\nOK\r\n");
    // With echo on again, the LF that follows each line comes back after the reply.
    EXPECT_EQ(command("ATE1", "OK\r\n\n"), "\r\nOK\r\n\n");
    EXPECT_EQ(command("AT", "OK\r\n\n"), "AT\r\r\nOK\r\n\n");
}

TEST_F(QuietCommandsTest, AnswersErrorToWhatItDoesNotKnowAndRunsNothingAfterIt) {
    const char* refused[] = {"ATY",     "AT#",    "ATE2",   "ATI99", "AT&X",
                             "AT+FOO?", "AT+ISW", "ATS0=1", "AT&T5", "ATD"};
    for (const char* line : refused) {
        SCOPED_TRACE(line);
        // The first 9 characters are exactly CR LF, ERROR, CR LF, so the comparison covers the
        // whole result code and ignores whatever might follow it.
        EXPECT_EQ(command(line, "\r\n", 1000).substr(0, 9), "\r\nERROR\r\n");
    }
    // Hayes order: what comes before the bad command ran, what comes after did not.
    EXPECT_EQ(command("ATV0Y+ISW=16", "\r"), "4\r");
    EXPECT_FALSE(modem_.device().activeProfile().verbose);
    // This 4 is the switch type a fresh device lists, not the numeric ERROR code that the reply
    // above also gives as 4. Had the line run on past Y, it would be 16.
    EXPECT_EQ(modem_.device().activeProfile().switchType, 4);
}

TEST_F(QuietCommandsTest, IgnoresLinesWithoutTheAttentionPrefix) {
    // Neither line draws even an ERROR. The AT that follows shows that the ignored text does not
    // stay in the line buffer and spoil the next command.
    host_->send("HELLO\r\n+++\r\n");
    EXPECT_EQ(host_->readFor(1000), "");
    EXPECT_EQ(command("AT"), "\r\nOK\r\n");
}

TEST_F(QuietCommandsTest, GivesNumericOrNoResultCodesAsAsked) {
    EXPECT_EQ(command("ATV0", "\r"), "0\r");
    EXPECT_EQ(command("ATY", "\r"), "4\r");
    // In numeric mode the value keeps its closing CR LF but loses the leading one, and the code
    // ends in CR alone. The 4 is the switch type and the 0 is the OK code.
    EXPECT_EQ(command("AT+ISW?", "0\r"), "4\r\n0\r");
    // Q1 already holds for the line that sets it, so not even this command is answered with OK.
    EXPECT_EQ(command("ATV1Q1", "\r\n", 500), "");
    // Q1 silences result codes but not information text. As no OK will come, the wait is for the
    // last line of the text.
    EXPECT_EQ(
        command("ATI3", "Firmware 2.14\r\n"),
        "\r\nVeltrix Server Modem\r\nISDN Terminal Adapter with POTS port\r\nFirmware 2.14\r\n");
}

TEST_F(QuietCommandsTest, TakesTheSingleBitSwitchTypesOnly) {
    for (int code = 0; code <= 256; ++code) {
        SCOPED_TRACE(code);
        // code & (code - 1) clears the lowest set bit, so it leaves zero for a single bit: 64 & 63
        // is 0, while 96 & 95 is 64. Zero would pass that test too and is excluded by itself, and
        // 256 is a single bit but above the limit.
        const bool valid = code != 0 && (code & (code - 1)) == 0 && code <= 128;
        const std::string reply = command("AT+ISW=" + std::to_string(code), "\r\n", 1000);
        // Six characters are the whole of the OK reply, which is why the expected ERROR is cut
        // short to ERRO.
        EXPECT_EQ(reply.substr(0, 6), valid ? "\r\nOK\r\n" : "\r\nERRO");
        if (valid) {
            EXPECT_EQ(command("AT+ISW?"), "\r\n" + std::to_string(code) + "\r\n\r\nOK\r\n");
        }
    }
}

// The values the utility takes from "AT&V": first occurrence of each tag, the digits between it
// and the next tag, three characters after "ISW=".
struct ListedSettings {
    std::string v4, v5, v6, v7;
    // Stays -1 when the listing could not be read, a value that no valid switch type can match.
    int isw = -1;
};

ListedSettings readListing(const std::string& reply) {
    // The tags are searched for independently from the start of the reply, so a "4=" anywhere
    // before the real one would be taken in its place. The listing must therefore keep the order
    // 4, 5, 6, 7, ISW with nothing similar ahead of it.
    const std::size_t p4 = reply.find("4="), p5 = reply.find("5="), p6 = reply.find("6="),
                      p7 = reply.find("7="), pi = reply.find("ISW=");
    // npos is the largest size_t, so a missing tag among the first four breaks the chain of
    // comparisons by itself; the last one needs its own check.
    EXPECT_TRUE(p4 < p5 && p5 < p6 && p6 < p7 && p7 < pi && pi != std::string::npos) << reply;
    // ASSERT macros cannot be used in a function that returns a value, and EXPECT carries on after
    // a failure, so the condition is tested again before the positions are used.
    if (!(p4 < p5 && p5 < p6 && p6 < p7 && p7 < pi && pi != std::string::npos)) return {};
    // Takes the digits in the half-open range from..to and skips the rest, so the "&Z" ahead of
    // the next tag drops out, and "555-0001" would come back as "5550001".
    auto digits = [&](std::size_t from, std::size_t to) {
        std::string d;
        for (std::size_t i = from; i < to; ++i)
            if (reply[i] >= '0' && reply[i] <= '9') d += reply[i];
        return d;
    };
    // Adding 2 skips the tag's digit and its equals sign, and adding 4 skips "ISW=". atoi reads
    // decimal whatever the leading zeros, so "004" gives 4.
    return {digits(p4 + 2, p5), digits(p5 + 2, p6), digits(p6 + 2, p7), digits(p7 + 2, pi),
            std::atoi(reply.substr(pi + 4, 3).c_str())};
}

TEST_F(QuietCommandsTest, ListsTheActiveSettingsWhereTheUtilityLooksForThem) {
    EXPECT_NE(command("AT&V").find("\r\n+ISW=004\r\n"), std::string::npos);  // zero-padded
    ASSERT_EQ(command("AT+ISW=128"), "\r\nOK\r\n");
    ASSERT_EQ(command("AT&Z4=5550001"), "\r\nOK\r\n");
    // An empty value is accepted and clears the number; the listing must still show the tag, or
    // readListing would fail.
    ASSERT_EQ(command("AT&Z5="), "\r\nOK\r\n");
    ASSERT_EQ(command("AT&Z6=5550002"), "\r\nOK\r\n");
    ASSERT_EQ(command("AT&Z7=123456789012345678"), "\r\nOK\r\n");
    const ListedSettings s = readListing(command("AT&V"));
    EXPECT_EQ(s.v4, "5550001");
    EXPECT_EQ(s.v5, "");
    EXPECT_EQ(s.v6, "5550002");
    EXPECT_EQ(s.v7, "123456789012345678");
    EXPECT_EQ(s.isw, 128);
    EXPECT_EQ(command("AT&Z6?"), "\r\n5550002\r\n\r\nOK\r\n");
}

TEST_F(QuietCommandsTest, StoresNumbersAsSentSeparatorsIncluded) {
    ASSERT_EQ(command("AT&Z4=555-0001"), "\r\nOK\r\n");
    ASSERT_EQ(command("AT&Z5=01 555 0001 00"), "\r\nOK\r\n");
    const std::string listing = command("AT&V");
    EXPECT_NE(listing.find("&Z4=555-0001 &Z5=01 555 0001 00\r\n"), std::string::npos) << listing;
    EXPECT_EQ(command("AT&Z5?"), "\r\n01 555 0001 00\r\n\r\nOK\r\n");
    // The digits are the number, for the network and the status record.
    EXPECT_EQ(modem_.device().activeProfile().digits(5), "01555000100");

    // The first has 19 digits, one more than a number may hold. The second also has 19, and is 25
    // characters long with its hyphens. The last two name slots outside 4 to 7.
    const char* refused[] = {"AT&Z4=1234567890123456789", "AT&Z4=555-555-555-555-555-555-5",
                             "AT&Z8=1", "AT&Z3=1"};
    for (const char* line : refused) {
        SCOPED_TRACE(line);
        EXPECT_EQ(command(line, "\r\n", 1000).substr(0, 7), "\r\nERROR");
    }
    // A refused number leaves the earlier one in place.
    EXPECT_EQ(modem_.device().activeProfile().number(4), "555-0001");
}

TEST_F(QuietCommandsTest, StoresTheProfileWithAmpWAndRestoresItWithZ) {
    // The semicolon ends the value of +ISW so that another command can follow on the same line.
    ASSERT_EQ(command("AT+ISW=2;&Z4=777"), "\r\nOK\r\n");
    ASSERT_EQ(command("AT&W"), "\r\nOK\r\n");
    ASSERT_EQ(command("AT+ISW=16;&Z4=888"), "\r\nOK\r\n");
    // +ISW=16 changed the active profile alone; the stored one changes with &W. ATZ then copies
    // the stored settings back over the active ones.
    EXPECT_EQ(modem_.device().storedProfile().switchType, 2);
    ASSERT_EQ(command("ATZ"), "\r\nOK\r\n");
    const ListedSettings s = readListing(command("AT&V"));
    EXPECT_EQ(s.isw, 2);
    EXPECT_EQ(s.v4, "777");
    EXPECT_FALSE(modem_.device().activeProfile().echo);  // stored while echo was off
}

TEST(ModemStateFile, KeepsTheStoredProfileAcrossARestart) {
    const vxtest::TempDir dir("vxsim-state");
    DeviceConfig config;
    config.stateFile = dir / "modem.state";
    plat::VirtualClock clock;
    plat::ClockScope scope(clock);
    {
        // The modem lives as long as this block. Building another below on the same state file is
        // what stands for the restart.
        InProcessModem modem(clock, config);
        modem.attach("COM7");
        HostPort host("COM7", 115200);
        host.send("ATE0&Z6=42\r\n");
        // Echo is still on while this line is sent, so the reply starts with the echoed command
        // and is searched for OK instead of being compared whole.
        EXPECT_NE(host.readUntil("OK\r\n").find("OK"), std::string::npos);
        host.send("AT+ISW=32;&W\r\n");  // an extended command's value runs to ';'
        EXPECT_EQ(host.readUntil("OK\r\n"), "\r\nOK\r\n");
    }
    {
        InProcessModem modem(clock, config);
        EXPECT_EQ(modem.device().stateError(), "");
        EXPECT_EQ(modem.device().activeProfile().switchType, 32);
        EXPECT_EQ(modem.device().activeProfile().number(6), "42");
        EXPECT_FALSE(modem.device().activeProfile().echo);
    }
    {
        // A state file that cannot be read: the factory profile, the reason told, the file kept.
        std::FILE* f = std::fopen(config.stateFile.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // 3 has two bits set and so is no switch type, and the other settings are missing as well.
        std::fputs("switch=3\n", f);
        std::fclose(f);
        InProcessModem modem(clock, config);
        EXPECT_NE(modem.device().stateError(), "");
        EXPECT_EQ(modem.device().activeProfile(), Profile{});
    }
}

TEST_F(QuietCommandsTest, AnswersClockQueriesWithTheValueAfterALineEnd) {
    // The clock starts at the calendar time of the clock the device runs on.
    const plat::LocalTime t = plat::localTime(clock_.epochMs() / 1000);
    auto value = [](int v) { return "\r\n" + std::to_string(v) + "\r\n\r\nOK\r\n"; };
    EXPECT_EQ(command("AT+IH?"), value(t.hour));
    EXPECT_EQ(command("AT+IN?"), value(t.minute));
    EXPECT_EQ(command("AT+ID?"), value(t.day));
    EXPECT_EQ(command("AT+IM?"), value(t.month));
    ASSERT_EQ(command("AT+IN=59"), "\r\nOK\r\n");
    // The leading zero is accepted on input and not given back: "09" is stored as 9 and read as
    // "9".
    ASSERT_EQ(command("AT+IH=09"), "\r\nOK\r\n");
    ASSERT_EQ(command("AT+ID=31"), "\r\nOK\r\n");
    ASSERT_EQ(command("AT+IM=12"), "\r\nOK\r\n");
    EXPECT_EQ(command("AT+IH?"), "\r\n9\r\n\r\nOK\r\n");
    // Setting a field restarts the minute, so one full minute from now takes 09:59 to exactly
    // 10:00. The date, set to December 31, is not touched by this carry.
    clock_.advanceTo(now() + 60000);
    // Each query on the line gives its value between line ends of its own, but the line as a whole
    // gets a single OK.
    EXPECT_EQ(command("AT+IH?;+IN?"), "\r\n10\r\n\r\n0\r\n\r\nOK\r\n");
}

TEST_F(QuietCommandsTest, RefusesClockValuesOutOfRange) {
    // Besides values out of range, the list has three digits, no value, a letter, and a command
    // with neither "=" nor "?".
    const char* refused[] = {"AT+IH=24", "AT+IN=60",  "AT+ID=00", "AT+ID=32", "AT+IM=00",
                             "AT+IM=13", "AT+IH=123", "AT+IH=",   "AT+IH=x1", "AT+IH"};
    for (const char* line : refused) {
        SCOPED_TRACE(line);
        EXPECT_EQ(command(line, "\r\n", 1000).substr(0, 7), "\r\nERROR");
    }
}

class NoClockTest : public QuietModemTest {
protected:
    // Static because the constructor calls it to make the argument for its base class, at a point
    // where no part of the object exists yet.
    static DeviceConfig withoutClock() {
        DeviceConfig c;
        c.hasClock = false;
        return c;
    }
    NoClockTest() : QuietModemTest(withoutClock()) {}
};

TEST_F(NoClockTest, AnswersErrorToEveryClockCommand) {
    // The values set here would all be in range on a device with a clock, so the absent clock is
    // the one reason for the errors.
    for (const char* line :
         {"AT+IH?", "AT+IN?", "AT+ID?", "AT+IM?", "AT+IH=01", "AT+IN=01", "AT+ID=01", "AT+IM=01"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(command(line, "\r\n", 1000).substr(0, 7), "\r\nERROR");
    }
}

TEST(InProcessModem, NeedsAVirtualClockAndASpeedTheDeviceHas) {
    // No ClockScope is active in this test, so the default constructor finds no virtual clock to
    // run on. The second case passes a clock explicitly, which leaves the speed of 9600 as the
    // cause of its exception.
    EXPECT_THROW(InProcessModem modem, std::logic_error);
    plat::VirtualClock clock;
    DeviceConfig config;
    config.speed = 9600;
    EXPECT_THROW(InProcessModem(clock, config), std::invalid_argument);
}

TEST_F(QuietCommandsTest, RestoresTheFactoryProfile) {
    ASSERT_EQ(command("AT+ISW=64;&Z5=1"), "\r\nOK\r\n");
    ASSERT_EQ(command("AT&F", "OK\r\n\n"), "\r\nOK\r\n\n");  // echo is on again for the LF
    // A default-built Profile is the factory profile, so this covers every setting that the
    // comparison looks at, not just the two changed above.
    EXPECT_EQ(modem_.device().activeProfile(), Profile{});
}

TEST_F(QuietCommandsTest, IdentifiesItself) {
    EXPECT_NE(command("ATI3").find("Veltrix Server Modem"), std::string::npos);
    const std::string i8 = command("ATI8");
    EXPECT_NE(i8.find("Firmware"), std::string::npos);
    EXPECT_NE(i8.find("1997"), std::string::npos);
    EXPECT_EQ(i8.substr(i8.size() - 6), "\r\nOK\r\n");
}

}  // namespace
}  // namespace sim::test
