// The port monitor page: decoding of "ATI14", and polling by the session's half-second timer.
#include <gtest/gtest.h>

#include <string>

#include "diag/port_status.h"
#include "res/resource_ids.h"
#include "session/session.h"
#include "tests/session/session_fixture.h"

namespace sessiontest {
namespace {

// Checks the port monitor at two levels. The table tests hand reply texts to DecodePortStatus and
// compare the texts, done flags and up flags it returns. The session tests queue a user's steps,
// then call IsdnDllEntry, which runs the session that plays them against the simulated modem. The
// steps write into locals captured by reference, so those values are checked after IsdnDllEntry
// returns.
constexpr std::uint32_t kNi1 = 4;
constexpr std::uint32_t kDss1 = 128;

TEST(PortStatusTest, CodesBecomeTexts) {
    struct Case {
        const char* what;
        const char* reply;
        PortStatusInputs inputs;
        struct {
            const char* layer1Text;
            const char* line1Layer2Text;
            const char* line1Layer3Text;
            const char* line2Layer2Text;
            const char* line2Layer3Text;
            // A line is done when its layer 2 is 04 and its layer 3 is 01, or when it is missing.
            // Layer 1 has no part in it: "01 04 01 04 01" is deactivated, yet both lines are done.
            bool line1Done;
            bool line2Done;
        } expected;
    };
    // Short input is covered too: in "05 09 02 00 1" the one-digit last field does not count as
    // 01, and an empty reply decodes to unknown states.
    const Case cases[] = {
        {"NI1 multipoint",
         "04 04 01 04 00\r\n\r\nOK\r\n",
         {kNi1, 0, false, false},
         {"Active", "Connection Establish", "EPID received", "Connection Establish",
          "EPID not received. Check SPID", true, false}},
        {"DSS1",
         "04 04 01 04 00\r\n",
         {kDss1, 0, false, false},
         {"Active", "Connection Establish", "Ready", "Connection Establish", "Not ready", true,
          false}},
        {"NI1 point to point",
         "04 04 01 04 00\r\n",
         {kNi1, 1, false, false},
         {"Active", "Connection Establish", "Ready", "Connection Establish", "Not ready", true,
          false}},
        {"deactivated, both up",
         "01 04 01 04 01\r\n",
         {kNi1, 0, false, false},
         {"Deactivated", "Connection Establish", "EPID received", "Connection Establish",
          "EPID received", true, true}},
        {"unknown codes",
         "05 09 02 00 1\r\n",
         {kNi1, 0, false, false},
         {"Unknown State", "Unknown State", "EPID not received. Check SPID", "Unknown State",
          "EPID not received. Check SPID", false, false}},
        {"no secondary line",
         "02 02 00 04 01\r\n",
         {kNi1, 0, false, true},
         {"Awaiting Activation", "TEI requested", "EPID not received. Check SPID", "Disabled",
          "Disabled", false, true}},
        {"no lines",
         "04 03 00 01 00\r\n",
         {kNi1, 0, true, true},
         {"Active", "Disabled", "Disabled", "Disabled", "Disabled", true, true}},
        {"empty reply",
         "",
         {kNi1, 0, false, false},
         {"Unknown State", "Unknown State", "EPID not received. Check SPID", "Unknown State",
          "EPID not received. Check SPID", false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PortStatus status = DecodePortStatus(c.reply, c.inputs);
        EXPECT_EQ(status.layer1.text, c.expected.layer1Text);
        EXPECT_EQ(status.line1.layer2.text, c.expected.line1Layer2Text);
        EXPECT_EQ(status.line1.layer3.text, c.expected.line1Layer3Text);
        EXPECT_EQ(status.line2.layer2.text, c.expected.line2Layer2Text);
        EXPECT_EQ(status.line2.layer3.text, c.expected.line2Layer3Text);
        EXPECT_EQ(status.line1.done, c.expected.line1Done);
        EXPECT_EQ(status.line2.done, c.expected.line2Done);
    }
}

// A row is up when layer 1 is 04 and its own code is 04 for layer 2 or 01 for layer 3. With "04 02
// 01 03 01" both layer 3 rows are up above a layer 2 that is not. A missing line is down here
// although it counts as done.
TEST(PortStatusTest, RowsAreUpAsTheirLightsShowThem) {
    struct Case {
        const char* what;
        const char* reply;
        PortStatusInputs inputs;
        bool up[5];  // layer 1, line 1 layer 2 and 3, line 2 layer 2 and 3
    };
    const Case cases[] = {
        {"line 2 without EPID",
         "04 04 01 04 00\r\n",
         {kNi1, 0, false, false},
         {true, true, true, true, false}},
        {"layer 1 down keeps every row down",
         "01 04 01 04 01\r\n",
         {kNi1, 0, false, false},
         {false, false, false, false, false}},
        {"layer 2 not established",
         "04 02 01 03 01\r\n",
         {kDss1, 0, false, false},
         {true, false, true, false, true}},
        {"missing lines are down",
         "04 04 01 04 01\r\n",
         {kNi1, 0, true, true},
         {true, false, false, false, false}},
        {"unknown layer 1",
         "05 04 01 04 01\r\n",
         {kNi1, 0, false, false},
         {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PortStatus status = DecodePortStatus(c.reply, c.inputs);
        const bool up[5] = {status.layer1.up, status.line1.layer2.up, status.line1.layer3.up,
                            status.line2.layer2.up, status.line2.layer3.up};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(up[i], c.up[i]) << "row " << i;
    }
}

// Green and red are kept apart so that a row with both or neither lit can be told from a proper
// one.
struct Lights {
    bool green[5];
    bool red[5];
};

Lights ReadLights(ui::DialogView& page) {
    const int greens[] = {IDC_LAYER1_GREEN, IDC_LINE1_LAYER2_GREEN, IDC_LINE1_LAYER3_GREEN,
                          IDC_LINE2_LAYER2_GREEN, IDC_LINE2_LAYER3_GREEN};
    const int reds[] = {IDC_LAYER1_RED, IDC_LINE1_LAYER2_RED, IDC_LINE1_LAYER3_RED,
                        IDC_LINE2_LAYER2_RED, IDC_LINE2_LAYER3_RED};
    Lights lights{};
    for (int i = 0; i < 5; ++i) {
        lights.green[i] = page.visible(greens[i]);
        lights.red[i] = page.visible(reds[i]);
    }
    return lights;
}

TEST_F(SessionTest, PortMonitorPollsOnlyWhileInFrontAndUntilBothLinesAreUp) {
    sim::DeviceConfig config;
    config.coldStart = true;  // the interface and the lines come up over a few seconds
    startModem(config);
    pickModem();
    // Starts at -1 so that the check for 0 fails if the step does not run.
    int whileOtherPage = -1;
    user.pause(3000);
    onSheet([&](ui::DialogView& sheet) {
        // Counted before the tab changes, so the 3 seconds before it, six ticks' worth, were spent
        // on another page.
        whileOtherPage = count("ATI14");
        sheet.selectTab("Port Monitor");
    });
    int afterFirstPoll = 0;
    onSheet([&](ui::DialogView&) { afterFirstPoll = count("ATI14"); });
    // Room for about forty ticks, so the cold start can finish and the polling can end by itself.
    user.pause(20000);
    int whenDone = 0;
    Lights lights{};
    std::string layer1;
    onSheet([&](ui::DialogView& sheet) {
        whenDone = count("ATI14");
        lights = ReadLights(sheet);
        layer1 = sheet.text(IDC_LAYER1_STATE);
    });
    // Ten more ticks' worth of time: a poll still running would raise the count above whenDone.
    user.pause(5000);
    int later = 0;
    onSheet([&](ui::DialogView& sheet) {
        later = count("ATI14");
        sheet.click(IDCANCEL);
    });

    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_EQ(whileOtherPage, 0);
    EXPECT_GE(afterFirstPoll, 1);
    EXPECT_GT(whenDone, afterFirstPoll);  // the half-second ticks polled while lines came up
    EXPECT_EQ(later, whenDone);           // both lines up: polling stopped
    EXPECT_EQ(layer1, "Active");
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(lights.green[i]);
        EXPECT_FALSE(lights.red[i]);
    }
}

TEST_F(SessionTest, PortMonitorLightsFollowEachRowOfTheirOwn) {
    sim::DeviceConfig config;
    config.wrongSpid = true;        // layer 2 comes up, layer 3 never does
    config.linePresent[1] = false;  // line 2 reads "Disabled"
    startModem(config);
    pickModem();
    Lights lights{};
    onSheet([](ui::DialogView& sheet) { sheet.selectTab("Port Monitor"); });
    user.pause(2000);
    onSheet([&](ui::DialogView& sheet) {
        lights = ReadLights(sheet);
        sheet.click(IDCANCEL);
    });

    EXPECT_EQ(IsdnDllEntry(host), 0);

    const bool green[5] = {true, true, false, false, false};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lights.green[i], green[i]);
        EXPECT_EQ(lights.red[i], !green[i]);
    }
}

TEST_F(SessionTest, PortMonitorStopsAfterAFailedPollUntilShownAgain) {
    startModem();
    // Refuses "ATI14" while the commands that open the session still get their answers.
    modem->faults().errorCommands = {"I14"};
    pickModem();
    onSheet([](ui::DialogView& sheet) { sheet.selectTab("Port Monitor"); });
    expectMessageBoxes(1);  // one failure, however many ticks come while it is open
    // Ten ticks' worth of time: had polling gone on, further polls would push the count above
    // three.
    user.pause(5000);
    int polls = 0;
    onSheet([&](ui::DialogView& sheet) {
        polls = count("ATI14");
        sheet.click(IDCANCEL);
    });
    // The device answers at every speed: after the poll's fall-back the closing "ATE1" still
    // gets through at 19200 bit/s.

    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(polls, 3);  // the one failed poll, at three speeds
}

}  // namespace
}  // namespace sessiontest
