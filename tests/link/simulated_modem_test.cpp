// The exchange against the simulated device model (in-process, virtual time).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "link/at_exchange.h"
#include "link/modem_link.h"
#include "sim/in_process_modem.h"
#include "tests/link/link_fixture.h"

namespace linktest {
namespace {

// Opens theLink on a simulated device that each test configures itself, which is why open is
// called from the test body and not from SetUp.
class SimulatedModemTest : public VirtualTimeTest {
protected:
    void open(sim::DeviceConfig config) {
        modem = std::make_unique<sim::InProcessModem>(clock, config);
        // The name has to be attached before OpenPort can find it.
        modem->attach("VXSIM");
        ASSERT_EQ(CreateLink().OpenPort("VXSIM"), 0u);
    }
    void TearDown() override {
        // The base's teardown runs while the device still exists; only then is the device
        // destroyed.
        VirtualTimeTest::TearDown();
        modem.reset();
    }

    std::unique_ptr<sim::InProcessModem> modem;
};

TEST_F(SimulatedModemTest, DeviceAt57600IsReachedOnTheSecondAttemptAndStaysThere) {
    sim::DeviceConfig config;
    // The link starts at 115200, so a device fixed at 57600 cannot understand the first attempt.
    config.autobaud = false;
    config.speed = 57600;
    open(config);
    std::string reply;

    EXPECT_EQ(SendAtCommand("ATE0Q0V1", "OK", reply, 0, true), 1);
    EXPECT_EQ(SendAtCommand("AT+ISW?", "OK", reply, 0, true), 1);

    EXPECT_NE(reply.find("OK"), std::string::npos);
    EXPECT_EQ(theLink->baudRate, 57600u);
    // Two calls give two commands: the attempt at the wrong speed was not counted, and the second
    // call needed no new search for the speed.
    EXPECT_EQ(modem->device().commandCount(), 2u);
}

TEST_F(SimulatedModemTest, MemoryDisplayEndsWithTheContinuationSpace) {
    open({});
    std::string reply;
    ASSERT_EQ(SendAtCommand("ATE0Q0V1", "OK", reply, 0, true), 1);

    EXPECT_EQ(SendAtCommand("AT!00E2", "OK", reply, 1, true), 1);

    // Two rows: the first at once, one more for the CR; the space ends the display.
    EXPECT_NE(reply.find("00E2: "), std::string::npos) << reply;
    EXPECT_NE(reply.find("00EA: "), std::string::npos) << reply;
    // Rows lie 8 addresses apart, so 00F2 would be a third row, which a single continuation CR
    // must not bring.
    EXPECT_EQ(reply.find("00F2: "), std::string::npos) << reply;
    EXPECT_NE(reply.find("OK"), std::string::npos);
}

}  // namespace
}  // namespace linktest
