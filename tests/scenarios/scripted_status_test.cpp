// The port monitor against ATI14 codes scripted query by query, the cases of states the
// device's own interface never shows: layer 1 down with the lines' layer 2 established, a code
// no table knows, one line's layer 3 not ready. Each row: the texts, the lights and whether the
// page goes on polling.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "res/resource_ids.h"
#include "session/session.h"
#include "tests/session/session_fixture.h"

namespace scenariotest {
namespace {

struct StatusCase {
    const char* name;
    const char* codes;
    bool pointToPoint;
    std::vector<std::string> texts;  // layer 1, line 1 layer 2 and 3, line 2 layer 2 and 3
    // False stands for a red light, not for a dark one.
    std::vector<bool> green;         // the five lights
    // In these cases polling lasts while either line's layer 3 code is 00, and ends when both are
    // 01, even with layer 1 down.
    bool keepsPolling;
};

const std::vector<std::string> kUp = {"Active", "Connection Establish", "EPID received",
                                      "Connection Establish", "EPID received"};

// The first two cases share their codes and differ only in point-to-point mode, which changes the
// layer 3 wording but no light. Where layer 1 is not 04, all five lights are red although the
// lines' texts still read as up.
const StatusCase kCases[] = {
    {"Line2WithoutEpid",
     "04 04 01 04 00",
     false,
     {"Active", "Connection Establish", "EPID received", "Connection Establish",
      "EPID not received. Check SPID"},
     {true, true, true, true, false},
     true},
    {"PointToPoint",
     "04 04 01 04 00",
     true,
     {"Active", "Connection Establish", "Ready", "Connection Establish", "Not ready"},
     {true, true, true, true, false},
     true},
    {"BothReady", "04 04 01 04 01", false, kUp, {true, true, true, true, true}, false},
    {"Layer1DownLinesUp",
     "01 04 01 04 01",
     false,
     {"Deactivated", "Connection Establish", "EPID received", "Connection Establish",
      "EPID received"},
     {false, false, false, false, false},
     false},
    {"UnknownLayer1",
     "05 04 01 04 01",
     false,
     {"Unknown State", "Connection Establish", "EPID received", "Connection Establish",
      "EPID received"},
     {false, false, false, false, false},
     false},
    {"LinesComingUp",
     "04 02 00 01 00",
     false,
     {"Active", "TEI requested", "EPID not received. Check SPID", "Connection Released",
      "EPID not received. Check SPID"},
     {true, false, false, false, false},
     true},
};

const int kStates[] = {IDC_LAYER1_STATE, IDC_LINE1_LAYER2_STATE, IDC_LINE1_LAYER3_STATE,
                       IDC_LINE2_LAYER2_STATE, IDC_LINE2_LAYER3_STATE};
const int kGreen[] = {IDC_LAYER1_GREEN, IDC_LINE1_LAYER2_GREEN, IDC_LINE1_LAYER3_GREEN,
                      IDC_LINE2_LAYER2_GREEN, IDC_LINE2_LAYER3_GREEN};
const int kRed[] = {IDC_LAYER1_RED, IDC_LINE1_LAYER2_RED, IDC_LINE1_LAYER3_RED,
                    IDC_LINE2_LAYER2_RED, IDC_LINE2_LAYER3_RED};

// GoogleTest picks this up to name the case in a failure message.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name << " (" << c.codes << ")"; }

class ScriptedStatusTest : public sessiontest::SessionTest,
                           public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ScriptedStatusTest, ShowsTheCodesAndPollsUntilBothLinesAreDone) {
    const StatusCase& c = GetParam();
    startModem();
    modem->faults().portStates = {c.codes};
    pickModem();
    // Set before the port monitor is opened, so that its first poll is already worded for this
    // mode.
    if (c.pointToPoint) onSheet([](ui::DialogView& sheet) { sheet.click(IDC_POINT_TO_POINT); });
    onSheet([](ui::DialogView& sheet) { sheet.selectTab("Port Monitor"); });
    int pollsAtFirst = 0;
    onSheet([&](ui::DialogView& sheet) {
        pollsAtFirst = count("ATI14");
        for (std::size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(sheet.text(kStates[i]), c.texts[i]);
            EXPECT_EQ(sheet.visible(kGreen[i]), c.green[i]);
            // The red light must be the opposite of the green one, so exactly one of each pair is
            // visible.
            EXPECT_NE(sheet.visible(kRed[i]), c.green[i]);
        }
    });
    user.pause(2000);  // four ticks of the port monitor's timer
    int pollsLater = 0;
    onSheet([&](ui::DialogView& sheet) {
        pollsLater = count("ATI14");
        sheet.click(IDCANCEL);
    });

    // The session was left by Cancel, which gives 0. The counts are compared after this call
    // because the steps above fill them in through references.
    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_EQ(pollsAtFirst, 1);
    if (c.keepsPolling) {
        // The opening poll and four ticks would make five; asking for four leaves room for one
        // tick at the edge of the pause.
        EXPECT_GE(pollsLater, 4);
    } else {
        // Still the opening poll alone: no tick sent another query.
        EXPECT_EQ(pollsLater, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(SpecifiedCases, ScriptedStatusTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StatusCase>& c) {
                             // Test names have to be unique and made of letters, digits and
                             // underscores, so a new case's name must be too.
                             return std::string(c.param.name);
                         });

}  // namespace
}  // namespace scenariotest
