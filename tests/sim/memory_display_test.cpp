// Memory displays: rows, continuation CRs, the closing space, the status flag bytes and the
// line status records they show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_port.h"

namespace sim::test {
namespace {

class DisplayTest : public QuietModemTest {
protected:
    explicit DisplayTest(DeviceConfig config = {}) : QuietModemTest(std::move(config)) {}

    // A display as the utility runs it: the command line, then each continuation CR and the
    // closing space after a 5 ms pacing delay.
    std::string display(const std::string& command, int continuations) {
        host_->send(command + "\r\n");
        for (int i = 0; i < continuations; ++i) {
            clock_.sleepMs(5);
            host_->send("\r");
        }
        clock_.sleepMs(5);
        host_->send(" ");
        return host_->readUntil("OK\r\n");
    }
};

// Byte k of a display reply, read where the utility reads it.
std::string byteAt(const std::string& reply, std::size_t k) {
    const std::size_t at = 8 + 3 * k + 8 * (k / 8);
    return at + 2 <= reply.size() ? reply.substr(at, 2) : "";
}

TEST_F(DisplayTest, AnswersOneRowAtOnceAndOneMorePerCarriageReturn) {
    EXPECT_EQ(display("AT!00E2", 1),
              "\r\n00E2: 28 00 00 00 00 00 00 00 "
              "\r\n00EA: 00 00 00 00 00 00 00 00 "
              "\r\nOK\r\n");
    const std::string rows = display("AT!9A00", 95);
    EXPECT_EQ(rows.size(), 96u * 32 + 6);
    EXPECT_EQ(rows.substr(95 * 32, 10), "\r\n9CF8: 00");
    EXPECT_LT(rows.size(), 8192u);
}

TEST_F(DisplayTest, RowsFollowTheCarriageReturnsAsTheyArrive) {
    host_->send("AT!A800\r\n");
    EXPECT_EQ(host_->readFor(50).size(), 32u);
    EXPECT_EQ(host_->readFor(50), "");
    host_->send("\r\r");
    EXPECT_EQ(host_->readFor(50).size(), 64u);
    host_->send("\n");  // a line feed is no request
    EXPECT_EQ(host_->readFor(50), "");
    host_->send("x");  // any other character ends the display, like the space
    EXPECT_EQ(host_->readFor(50), "\r\nOK\r\n");
    EXPECT_EQ(command("AT"), "\r\nOK\r\n");
}

TEST_F(DisplayTest, WrapsAtTheTopOfTheAddressSpaceAndRefusesOtherBanks) {
    const std::string rows = display("AT!FFF8", 1);
    EXPECT_EQ(rows.substr(0, 8), "\r\nFFF8: ");
    EXPECT_EQ(rows.substr(32, 8), "\r\n0000: ");
    EXPECT_EQ(command("AT!DE00B2", "\r\n", 1000).substr(0, 7), "\r\nERROR");
}

TEST_F(DisplayTest, KeepsEachLinesStatusRecordInItsBank) {
    struct Expect {
        std::size_t offset;
        std::vector<std::string> bytes[2];  // line 1, line 2
    };
    const Expect fields[] = {
        {0,
         {{"0B", "30", "31", "35", "35", "35", "31", "32", "33", "34", "30", "30"},
          {"0B", "30", "31", "35", "35", "35", "31", "32", "33", "35", "30", "30"}}},  // SPID
        {19,
         {{"07", "35", "35", "35", "31", "32", "33", "34"},
          {"07", "35", "35", "35", "31", "32", "33", "35"}}},
        {38, {{"00"}, {"00"}}},                          // no call reference
        {94, {{"02", "01", "01"}, {"02", "02", "01"}}},  // EPID
        {99, {{"01"}, {"01"}}},                          // layer 3 ready
        {104, {{"00"}, {"00"}}},                         // no cause
        {105,
         {{"01", "01", "07", "04", "40"},
          {"01", "01", "07", "04", "41"}}},  // SPID requested .. TEI
    };
    for (int line = 0; line < 2; ++line) {
        SCOPED_TRACE(line);
        const std::string reply = display(line == 0 ? "AT!DE00B0" : "AT!DE00B1", 14);
        EXPECT_EQ(reply.size(), 15u * 32 + 6);
        for (const Expect& f : fields) {
            SCOPED_TRACE(f.offset);
            for (std::size_t i = 0; i < f.bytes[line].size(); ++i)
                EXPECT_EQ(byteAt(reply, f.offset + i), f.bytes[line][i]);
        }
    }
}

TEST_F(DisplayTest, ShowsWhatWasWrittenWhileTheStatusIsFrozen) {
    modem_.device().freezeStatus(true);
    const std::uint8_t record[] = {0x4A, 0x00, 0xC0, 0x1C};
    modem_.device().memory().write(0x00E2, 0, record);
    EXPECT_EQ(display("AT!00E2", 0).substr(0, 20), "\r\n00E2: 4A 00 C0 1C ");
    modem_.device().freezeStatus(false);
    EXPECT_EQ(display("AT!00E2", 0).substr(0, 20), "\r\n00E2: 28 00 00 00 ");
}

TEST_F(DisplayTest, RecordsThePacingOfTheContinuationCharacters) {
    const std::uint64_t start = now();
    display("AT!00E2", 3);
    std::vector<std::uint64_t> times;
    for (const TimedByte& b : modem_.transcript().receivedBytes())
        if (b.byte == '\r' || b.byte == ' ') times.push_back(b.timeMs - start);
    EXPECT_EQ(times, (std::vector<std::uint64_t>{0, 5, 10, 15, 20}));
    EXPECT_EQ(modem_.transcript().receivedLines(),
              (std::vector<std::string>{"AT!00E2", "", "", ""}));
}

// The status flag bytes at 00E2 as the utility reads them from the first row: the high digit of
// Flag 2 at character 14, the low digit of Flag 3 at character 18.
struct FlagCase {
    const char* name;
    void (*change)(DeviceConfig&);
    const char* command;  // sent before the display, or ""
    char flag2High;
    char flag3Low;
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class FlagsTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(FlagsTest, FollowTheDevicesState) {
    plat::VirtualClock clock;
    plat::ClockScope scope(clock);
    DeviceConfig config;
    if (GetParam().change != nullptr) GetParam().change(config);
    InProcessModem modem(clock, config);
    modem.attach("COM7");
    HostPort host("COM7", 115200);
    host.send(std::string("ATE0") + GetParam().command + "\r\n");
    ASSERT_NE(host.readUntil("OK\r\n").find("OK"), std::string::npos);
    host.send("AT!00E2\r\n\r ");
    const std::string reply = host.readUntil("OK\r\n");
    ASSERT_GE(reply.size(), 19u);
    EXPECT_EQ(reply[14], GetParam().flag2High) << reply;
    EXPECT_EQ(reply[18], GetParam().flag3Low) << reply;
}

INSTANTIATE_TEST_SUITE_P(
    States, FlagsTest,
    ::testing::Values(
        FlagCase{"Default", nullptr, "", '0', '0'},
        FlagCase{"NoLine2", [](DeviceConfig& c) { c.linePresent[1] = false; }, "", '4', '0'},
        FlagCase{"NoLine1", [](DeviceConfig& c) { c.linePresent[0] = false; }, "", '8', '0'},
        FlagCase{"NoLines",
                 [](DeviceConfig& c) {
                     c.linePresent = {false, false};
                 },
                 "", 'C', '0'},
        FlagCase{"LinkDiagnostics", nullptr, "&T9", '0', '4'},
        FlagCase{"LinkDiagnosticsOff", nullptr, "&T9&T0", '0', '0'}),
    [](const ::testing::TestParamInfo<FlagCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace sim::test
