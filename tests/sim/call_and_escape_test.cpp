// The test call: dialling the device's own analogue port, the escape to command mode, hanging up.
#include <gtest/gtest.h>

#include <string>

#include "host_port.h"

namespace sim::test {
namespace {

// Takes a configuration so that a derived fixture can pass its own; echo is already off and the
// transcript empty when a test body starts.
class CallTest : public QuietModemTest {
protected:
    explicit CallTest(DeviceConfig config = {}) : QuietModemTest(std::move(config)) {}
};

TEST_F(CallTest, ConnectsToItsOwnPotsPortEscapesAndHangsUp) {
    ASSERT_EQ(command("AT&T9"), "\r\nOK\r\n");
    ASSERT_EQ(command("AT+ISP=0"), "\r\nOK\r\n");
    const std::uint64_t dialled = now();
    // Sent without waiting for the answer: command() would run the clock on to the result, and the
    // flags of a call still ringing could not be read.
    host_->send("ATD5551236\r\n");
    clock_.advanceTo(dialled + 1000);
    EXPECT_EQ(modem_.device().statusFlags()[0] & 0x01, 0x01);  // RingPOTS while it is being called
    EXPECT_EQ(modem_.device().statusFlags()[3] & 0x08, 0x08);  // CallOriginate
    EXPECT_EQ(host_->readUntil("64000\r\n", 50000), "\r\nCONNECT 64000\r\n");
    EXPECT_GE(now() - dialled, CallControl::connectMs);
    EXPECT_EQ(modem_.device().statusFlags()[0] & 0x01, 0);
    EXPECT_EQ(modem_.device().mode(), Modem::Mode::online);
    // In data mode commands are data.
    host_->send("ATI3\r\n");
    // A reply would arrive within this second. The line still appears among the received lines
    // below, since the transcript records data mode input too.
    EXPECT_EQ(host_->readFor(1000), "");
    EXPECT_EQ(command("+++"), "\r\nOK\r\n");
    EXPECT_EQ(modem_.device().call().state(), CallControl::State::connected);
    EXPECT_EQ(command("ATH"), "\r\nOK\r\n");
    EXPECT_EQ(modem_.device().call().state(), CallControl::State::idle);
    EXPECT_EQ(modem_.device().call().cause(), causeNormalClearing);
    EXPECT_EQ(modem_.transcript().receivedLines(),
              (std::vector<std::string>{"AT&T9", "AT+ISP=0", "ATD5551236", "ATI3", "+++", "ATH"}));
}

TEST_F(CallTest, EscapesAfterTheGuardTimeWithoutALineEndAndGoesBackOnline) {
    ASSERT_EQ(command("ATD555-1236", "64000\r\n", 50000), "\r\nCONNECT 64000\r\n");
    // Not sent through command(), which would add CR LF: the escape must work from the three
    // characters alone.
    host_->send("+++");
    EXPECT_EQ(host_->readUntil("OK\r\n", 2000), "\r\nOK\r\n");
    EXPECT_EQ(command("ATO", "64000\r\n"), "\r\nCONNECT 64000\r\n");
    host_->send("++x+\r");  // no escape: the pluses were not in a row
    EXPECT_EQ(host_->readFor(2000), "");
    EXPECT_EQ(modem_.device().mode(), Modem::Mode::online);
}

TEST_F(CallTest, ReportsBusyNoAnswerOrAnAbortedDial) {
    struct Case {
        const char* number;
        const char* result;
        std::uint64_t afterMs;
    };
    const Case cases[] = {
        {"5551234", "BUSY", CallControl::busyMs},  // the device's own ISDN number
        {"5559999", "NO ANSWER", CallControl::noAnswerMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const std::uint64_t dialled = now();
        const std::string reply =
            command(std::string("ATD") + c.number, std::string(c.result) + "\r\n", 60000);
        EXPECT_EQ(reply, "\r\n" + std::string(c.result) + "\r\n");
        EXPECT_GE(now() - dialled, c.afterMs);
        EXPECT_EQ(command("AT"), "\r\nOK\r\n");
    }
    host_->send("ATD5551236\r\n");
    // Silence here shows that the dial is still under way, so the key that follows meets a call to
    // abandon.
    EXPECT_EQ(host_->readFor(1000), "");
    host_->send("A");  // a key while dialling abandons the call
    EXPECT_EQ(host_->readUntil("CARRIER\r\n", 1000), "\r\nNO CARRIER\r\n");
    EXPECT_EQ(host_->readFor(5000), "");
    // No OK comes, so command() waits out its default 10000 ms and returns all that arrived; the
    // comparison thus also rules out a second result.
    EXPECT_EQ(command("ATO"), "\r\nNO CARRIER\r\n");
}

TEST_F(CallTest, ClosingThePortEndsTheCall) {
    ASSERT_EQ(command("ATD5551236", "64000\r\n", 50000), "\r\nCONNECT 64000\r\n");
    // Destroying the HostPort closes its port, while modem_ stays attached to COM7 for the second
    // opening.
    host_.reset();
    EXPECT_EQ(modem_.device().call().state(), CallControl::State::idle);
    EXPECT_EQ(modem_.device().mode(), Modem::Mode::command);
    HostPort again("COM7", 115200);
    again.send("AT\r\n");
    EXPECT_EQ(again.readUntil("OK\r\n"), "\r\nOK\r\n");
}

class NoLineCallTest : public CallTest {
protected:
    // Static because it runs as an argument of the base constructor, before any base of the object
    // exists.
    static DeviceConfig noNetwork() {
        DeviceConfig c;
        c.network = false;
        // The test dials this same number, so the failure comes from the missing network and not
        // from the number.
        c.potsNumber = "42";
        return c;
    }
    NoLineCallTest() : CallTest(noNetwork()) {}
};

TEST_F(NoLineCallTest, GetsNoCarrierWithoutALineUp) {
    EXPECT_EQ(command("ATD42", "CARRIER\r\n"), "\r\nNO CARRIER\r\n");
    EXPECT_EQ(modem_.device().mode(), Modem::Mode::command);
}

}  // namespace
}  // namespace sim::test
