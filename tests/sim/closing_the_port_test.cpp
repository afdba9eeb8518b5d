// The in-process device across a close of its port: the line keeps what the device still says,
// as behind veltrix-sim's pseudo-terminal; DTR dropping ends what it was doing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/sim/host_port.h"

namespace sim::test {
namespace {

using ClosingThePortTest = QuietModemTest;

TEST_F(ClosingThePortTest, TheLineKeepsWhatTheDeviceStillSaysForTheNextPortOpened) {
    const struct {
        const char* name;
        std::function<void()> beforeTheClose;
        std::string wantAtTheOpening;
    } cases[] = {
        {"an answer still to come",
         [this] {
             modem_.faults().replyDelayMs = 500;
             host_->send("AT+ISW?\r\n");
         },
         "\r\n4\r\n\r\nOK\r\n"},
        {"an answer come but not read",
         [this] {
             host_->send("AT\r\n");
             clock_.advanceTo(now() + 50);
         },
         "\r\nOK\r\n"},
        {"both, in the order they came",
         [this] {
             host_->send("AT\r\n");
             clock_.advanceTo(now() + 50);
             modem_.faults().replyDelayMs = 500;
             host_->send("AT+ISW?\r\n");
         },
         "\r\nOK\r\n\r\n4\r\n\r\nOK\r\n"},
        {"nothing once the line dropped",
         [this] {
             modem_.faults().replyDelayMs = 500;
             host_->send("AT+ISW?\r\n");
             host_.reset();
             clock_.advanceTo(now() + 1000);
             modem_.dropLine();
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.beforeTheClose();
        host_.reset();
        // The clock passes the late answer while no port is open.
        clock_.advanceTo(now() + 40000);
        modem_.faults().replyDelayMs = 0;
        host_ = std::make_unique<HostPort>("COM7", 115200);
        EXPECT_EQ(host_->readFor(100), c.wantAtTheOpening);
        EXPECT_EQ(command("AT"), "\r\nOK\r\n");
    }
}

TEST_F(ClosingThePortTest, ClosingEndsARunningDisplayAsDtrDroppingDoes) {
    host_->send("AT!00E2\r\n");
    EXPECT_NE(host_->readFor(50).find("00E2:"), std::string::npos);
    ASSERT_EQ(modem_.device().mode(), Modem::Mode::display);
    host_.reset();
    EXPECT_EQ(modem_.device().mode(), Modem::Mode::command);
}

}  // namespace
}  // namespace sim::test
