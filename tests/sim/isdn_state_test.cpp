// The ISDN interface as "ATI14" and the status memory show it: coming up, restarting, and the
// configurations in which it does not come up.
#include <gtest/gtest.h>

#include <string>

#include "host_port.h"

namespace sim::test {
namespace {

// The change is applied last and can override any default, coldStart included. A plain function
// pointer is enough because the lambdas passed in capture nothing.
DeviceConfig cold(void (*change)(DeviceConfig&) = nullptr) {
    DeviceConfig c;
    c.coldStart = true;
    if (change != nullptr) change(c);
    return c;
}

// "ATI14" answers the five codes from its first character on.
std::string portState(const std::string& reply) {
    EXPECT_EQ(reply.size(), 22u) << reply;  // 14 + CR LF + "\r\nOK\r\n"
    return reply.substr(0, 14);
}

class ColdStartTest : public QuietModemTest {
protected:
    ColdStartTest() : QuietModemTest(cold()) {}
    std::string state() { return portState(command("ATI14")); }
};

TEST_F(ColdStartTest, BringsLayerOneThenBothLinesUpStepByStep) {
    EXPECT_EQ(state(), "01 01 00 01 00");
    // The times are absolute on the fixture's clock, not waits. Each is a sample taken between two
    // steps of the start, so a change to the device's timing may require moving them.
    clock_.advanceTo(600);
    EXPECT_EQ(state(), "02 01 00 01 00");
    clock_.advanceTo(1600);
    EXPECT_EQ(state(), "04 01 00 01 00");
    clock_.advanceTo(1900);
    EXPECT_EQ(state(), "04 02 00 01 00");
    clock_.advanceTo(2600);
    EXPECT_EQ(state(), "04 04 00 02 00");  // line 1 established, its SPID being checked
    clock_.advanceTo(5000);
    EXPECT_EQ(state(), "04 04 01 04 01");
}

TEST_F(ColdStartTest, RestartsTheInterfaceAndAnswersOnceItIsDown) {
    clock_.advanceTo(10000);
    ASSERT_EQ(state(), "04 04 01 04 01");
    // Sent without command() so that the time can be noted before the wait for the answer.
    host_->send("AT+IZ=0\r\n");
    const std::uint64_t sent = now();
    EXPECT_EQ(host_->readUntil("OK\r\n", 30000), "\r\nOK\r\n");
    EXPECT_GE(now() - sent, 2000u);
    EXPECT_LT(now() - sent, 3000u);
    // Read straight after the OK, before the interface has begun to come up again: the same codes
    // as at a cold start.
    EXPECT_EQ(state(), "01 01 00 01 00");
    clock_.advanceTo(now() + 5000);
    EXPECT_EQ(state(), "04 04 01 04 01");
    EXPECT_EQ(command("AT+IZ=1", "\r\n", 1000).substr(0, 7), "\r\nERROR");
}

TEST_F(ColdStartTest, ComesUpWithTheSwitchTypeAndSpidsSetBeforeTheRestart) {
    clock_.advanceTo(10000);
    ASSERT_EQ(command("AT&Z5=999"), "\r\nOK\r\n");
    EXPECT_EQ(state(), "04 04 01 04 01");  // nothing changes until the interface restarts
    ASSERT_EQ(command("AT+IZ=0", "OK\r\n", 30000), "\r\nOK\r\n");
    clock_.advanceTo(now() + 5000);
    EXPECT_EQ(state(), "04 04 00 04 01");  // line 1's SPID is not the network's
    ASSERT_EQ(command("AT+ISW=128"), "\r\nOK\r\n");
    ASSERT_EQ(command("AT+IZ=0", "OK\r\n", 30000), "\r\nOK\r\n");
    clock_.advanceTo(now() + 5000);
    // The 999 set above is still stored, yet the third code is back to 01.
    EXPECT_EQ(state(), "04 04 01 04 01");  // Euro-ISDN has no SPIDs
}

// A null change keeps the default configuration; settled holds the five codes expected once the
// interface has come to rest.
struct Variant {
    const char* name;
    void (*change)(DeviceConfig&);
    const char* settled;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Variant.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

class ConfiguredStateTest : public ::testing::TestWithParam<Variant> {};

TEST_P(ConfiguredStateTest, SettlesWhereTheConfigurationLetsIt) {
    // Both kinds of start must end in the same state, the cold one within the 20000 ms allowed
    // below.
    for (bool coldStart : {true, false}) {
        SCOPED_TRACE(coldStart ? "cold start" : "warm start");
        plat::VirtualClock clock;
        plat::ClockScope scope(clock);
        DeviceConfig config = cold(GetParam().change);
        // Set after cold() has run, since that always asks for a cold start.
        config.coldStart = coldStart;
        InProcessModem modem(clock, config);
        modem.attach("COM7");
        HostPort host("COM7", 115200);
        clock.advanceTo(20000);
        host.send("ATE0I14\r\n");
        const std::string reply = host.readUntil("OK\r\n");
        // Keeps substr(8, 14) from throwing on a reply that is too short.
        ASSERT_GE(reply.size(), 14u) << reply;
        // Echo was still on for the line itself.
        EXPECT_EQ(reply.substr(0, 8), "ATE0I14\r") << reply;
        // The echo takes characters 0 to 7, seven letters and digits and the CR, so the codes
        // start at 8. E0 sends no reply of its own in between.
        EXPECT_EQ(reply.substr(8, 14), GetParam().settled);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, ConfiguredStateTest,
    ::testing::Values(
        Variant{"Default", nullptr, "04 04 01 04 01"},
        Variant{"NoNetwork", [](DeviceConfig& c) { c.network = false; }, "02 01 00 01 00"},
        Variant{"NoLine2", [](DeviceConfig& c) { c.linePresent[1] = false; }, "04 04 01 01 00"},
        Variant{"NoLine1", [](DeviceConfig& c) { c.linePresent[0] = false; }, "04 01 00 04 01"},
        Variant{"WrongSpid", [](DeviceConfig& c) { c.wrongSpid = true; }, "04 04 00 04 00"},
        Variant{"OtherNetworkSpid", [](DeviceConfig& c) { c.networkSpids[1] = "1"; },
                "04 04 01 04 00"}),
    [](const ::testing::TestParamInfo<Variant>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace sim::test
