// set ended by a signal once its write has begun: the write goes on to its storing, the program
// then ends with 128 + the signal, and the next run finds the modem stored as asked.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/ui/end_request.h"
#include "tests/support/end_when_received.h"
#include "tests/tools/ctl/ctl_fixture.h"

namespace ctltest {
namespace {

using Lines_ = std::vector<std::string>;

using CtlInterruptedWriteTest = CtlTest;

TEST_F(CtlInterruptedWriteTest, ASignalAtAnyCommandOfTheWriteEndsOnlyOnceItIsStored) {
    const Lines_ setArgs{"--json",   "set",        "--switch-type",      "ATT",       "--number1",
                         "555-0001", "--spid1",    "0155500011",         "--number2", "555-0002",
                         "--spid2",  "0155500021", "--link-diagnostics", "on"};
    const Lines_ writes{"AT+ISW=2",       "AT&Z4=555-0001",   "AT&Z5=0155500011",
                        "AT&Z6=555-0002", "AT&Z7=0155500021", "AT&W",
                        "AT+IZ=0",        "ATE1&W",           "AT&T9"};
    // Slow enough that the signal comes while the command waits for its answer.
    modem.faults().replyDelayMs = 20;
    for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
        for (const std::string& at : writes) {
            SCOPED_TRACE(at + ", signal " + std::to_string(signal));
            // The modem as before: the factory's settings stored, echo on.
            ASSERT_EQ(Ctl({"set", "--switch-type", "NI1", "--number1", "5551234", "--spid1",
                           "01 5551234 00", "--number2", "5551235", "--spid2", "01 5551235 00"})
                          .status,
                      0);
            CommandsSent();
            vxtest::EndWhenReceived(clock, modem, at, signal);
            Lines_ args{"--port", "VXCTL"};
            args.insert(args.end(), setArgs.begin(), setArgs.end());
            const CtlResult r = CtlRaw(args);
            ui::clearEndRequest();
            EXPECT_EQ(r.status, 128 + signal) << r.err;
            // Not reported as done, but as ended.
            EXPECT_EQ(ParsedJson(r.out).at("error").at("kind"), "interrupted") << r.out;
            Lines_ sent = CommandsSent();
            // The write went on to its end; the closing ATE1 of an ended run follows it.
            ASSERT_GE(sent.size(), writes.size() + 1);
            EXPECT_EQ(sent.back(), "ATE1");
            sent.pop_back();
            EXPECT_EQ(Lines_(sent.end() - static_cast<std::ptrdiff_t>(writes.size()), sent.end()),
                      writes);
            const sim::Profile stored = modem.device().storedProfile();
            EXPECT_EQ(stored.switchType, 2);
            EXPECT_EQ(stored.numbers, (std::array<std::string, 4>{"555-0001", "0155500011",
                                                                  "555-0002", "0155500021"}));
            EXPECT_TRUE(stored.echo);
            EXPECT_TRUE(modem.device().linkDiagnostics());
            // The next run sees nothing to do, rightly.
            const CtlResult next = Ctl({"--json", "set", "--dry-run", "--switch-type", "ATT"});
            EXPECT_EQ(next.status, 0) << next.err;
            EXPECT_NE(next.out.find("\"changed\":false"), std::string::npos) << next.out;
        }
    }
}

// Before the write begins a signal ends the run at once, and nothing is written.
TEST_F(CtlInterruptedWriteTest, ASignalBeforeTheWriteEndsWithoutWriting) {
    modem.faults().replyDelayMs = 20;
    const sim::Profile stored = modem.device().storedProfile();
    vxtest::EndWhenReceived(clock, modem, "AT!00E2", SIGTERM);
    const CtlResult r = Ctl({"set", "--switch-type", "ATT"});
    ui::clearEndRequest();
    EXPECT_EQ(r.status, 128 + SIGTERM);
    EXPECT_EQ(CommandsSent(), (Lines_{"ATE0Q0V1", "AT+ISW?", "AT&V", "AT!00E2", "ATE1"}));
    EXPECT_EQ(modem.device().storedProfile(), stored);
    EXPECT_EQ(modem.device().activeProfile().switchType, stored.switchType);
}

}  // namespace
}  // namespace ctltest
