#include "diag/test_call.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include "link/link_error.h"
#include "link/modem_link.h"
#include "platform/ui/end_request.h"
#include "platform/ui/messages.h"
#include "res/string_table.h"
#include "tests/diag/diag_fixture.h"

namespace diagtest {
namespace {

constexpr const char* POTS_NUMBER = "5551236";  // the simulated device's own analogue port

class TestCallTest : public DiagTest {
protected:
    // The one message box of a failed step, read and closed with OK.
    void expectFailureBox() {
        user.onMessageBox([this](ui::DialogView& box) {
            failure = {box.messageText(), box.messageIcon(), box.busyCursor()};
            box.click(IDOK);
        });
    }

    ShownBox failure;
};

TEST_F(TestCallTest, PassesWhenThePotsPortAnswersSendingAtT9OnlyWithLinkDiagnostics) {
    const struct {
        bool linkDiagnostics;
        std::vector<std::string> commands;
    } cases[] = {
        {false, {"AT+ISP=0", "ATD5551236", "+++", "ATH"}},
        {true, {"AT&T9", "AT+ISP=0", "ATD5551236", "+++", "ATH"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linkDiagnostics ? "link diagnostics on" : "link diagnostics off");
        EXPECT_TRUE(RunTestCall(POTS_NUMBER, c.linkDiagnostics));
        EXPECT_EQ(takeCommandsSent(), c.commands);
        EXPECT_EQ(theLink->replyTimeout, NORMAL_REPLY_TIMEOUT);
        EXPECT_EQ(AfxGetApp()->WaitCursorCount(), 0);
    }
}

TEST_F(TestCallTest, DialsTheNumberExactlyAsTyped) {
    for (const std::string number : {"555-1236", "555 12 36", "5551236"}) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(RunTestCall(number, false));
        EXPECT_EQ(takeCommandsSent(),
                  (std::vector<std::string>{"AT+ISP=0", "ATD" + number, "+++", "ATH"}));
    }
}

TEST_F(TestCallTest, NobodyAnsweringRedialsAtEachLowerSpeedAfterFiftySecondsThenFails) {
    expectFailureBox();
    EXPECT_FALSE(RunTestCall("5559999", false));

    EXPECT_EQ(takeCommandsSent(),
              (std::vector<std::string>{"AT+ISP=0", "ATD5559999", "ATD5559999", "ATD5559999"}));
    const std::vector<std::uint64_t> times = lineTimes();
    ASSERT_EQ(times.size(), 4u);
    for (std::size_t i = 2; i < times.size(); ++i) {
        SCOPED_TRACE(i);
        // More than 50 whole seconds must have passed: the re-dial comes in the 51st or 52nd.
        EXPECT_GE(times[i] - times[i - 1], 50'000u);
        EXPECT_LT(times[i] - times[i - 1], 52'500u);
    }
    EXPECT_EQ(failure.text, StringText(IDS_NO_RESPONSE));
    EXPECT_EQ(theLink->replyTimeout, NORMAL_REPLY_TIMEOUT);
    EXPECT_EQ(theLink->baudRate, 19200u);
}

// Ctrl+C while nobody answers the dial: the request unwinds the call, and the 50 seconds are gone
// with it, so that the "ATE1" sent on the way out is not given them.
TEST_F(TestCallTest, AnEndRequestDuringTheDialLeavesTheNormalTimeOut) {
    clock.schedule(clock.monotonicMs() + 20'000, [] { ui::requestEnd(SIGINT); });
    EXPECT_THROW(PlaceTestCall("5559999", false), ui::EndRequested);
    ui::clearEndRequest();
    EXPECT_EQ(takeCommandsSent(), (std::vector<std::string>{"AT+ISP=0", "ATD5559999"}));
    EXPECT_EQ(theLink->replyTimeout, NORMAL_REPLY_TIMEOUT);
}

TEST_F(TestCallTest, WithoutALinkSendsNothingAndFails) {
    CloseSession();
    EXPECT_FALSE(RunTestCall(POTS_NUMBER, true));
}

// A step the modem refuses: its command is sent at each of the three speeds, 5 seconds apart
// (the dial's 50 seconds are gone by then), its message shows under the busy cursor, and
// nothing after it is sent.
struct RefusedStep {
    const char* name;
    bool linkDiagnostics;
    const char* refused;  // as the device matches it, after "AT"
    std::vector<std::string> commands;
};

void PrintTo(const RefusedStep& step, std::ostream* out) { *out << step.name; }

class RefusedStepTest : public TestCallTest, public ::testing::WithParamInterface<RefusedStep> {};

TEST_P(RefusedStepTest, EndsTheTestWithFalseAfterItsMessage) {
    const RefusedStep& step = GetParam();
    modem.faults().errorCommands = {step.refused};
    expectFailureBox();

    EXPECT_FALSE(RunTestCall(POTS_NUMBER, step.linkDiagnostics));

    EXPECT_EQ(takeCommandsSent(), step.commands);
    const std::vector<std::uint64_t> times = lineTimes();
    ASSERT_GE(times.size(), 3u);
    for (std::size_t i = times.size() - 2; i < times.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(times[i] - times[i - 1], 5'000u);
        EXPECT_LT(times[i] - times[i - 1], 7'500u);
    }
    EXPECT_EQ(failure.text, StringText(IDS_NO_RESPONSE));
    EXPECT_EQ(failure.icon, IDI_EXCLAMATION);
    EXPECT_TRUE(failure.busyCursor);
    EXPECT_EQ(AfxGetApp()->WaitCursorCount(), 0);
    EXPECT_EQ(theLink->replyTimeout, NORMAL_REPLY_TIMEOUT);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RefusedStepTest,
    ::testing::Values(
        RefusedStep{"LinkDiagnostics", true, "&T9", {"AT&T9", "AT&T9", "AT&T9"}},
        RefusedStep{"Isp", false, "+ISP", {"AT+ISP=0", "AT+ISP=0", "AT+ISP=0"}},
        RefusedStep{"HangUp", false, "H", {"AT+ISP=0", "ATD5551236", "+++", "ATH", "ATH", "ATH"}}),
    [](const ::testing::TestParamInfo<RefusedStep>& param) { return param.param.name; });

}  // namespace
}  // namespace diagtest
