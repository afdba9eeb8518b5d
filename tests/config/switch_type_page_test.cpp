// The switch type page in a sheet, driven by the scripted user against the simulated modem:
// what it shows for each switch type and Point to Point, when it counts as modified, what Apply
// and OK send, and when they refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "config/isdn_settings_reply.h"
#include "platform/ui/end_request.h"
#include "platform/ui/headless_backend.h"
#include "platform/ui/messages.h"
#include "res/resource_ids.h"
#include "res/string_table.h"
#include "tests/config/page_fixture.h"
#include "tests/support/end_when_received.h"
#include "tests/support/reported_switch_codes.h"

namespace pagetest {
namespace {

using Lines = std::vector<std::string>;
using Action = void (*)(ui::DialogView&);

// The four values all differ, so a field shown or sent in another's place fails the comparison. In
// the lines sent, &Z4 carries number 1, &Z5 SPID 1, &Z6 number 2 and &Z7 SPID 2.
constexpr const char* kNumber1 = "5551234";
constexpr const char* kNumber2 = "5551235";
constexpr const char* kSpid1 = "0155512340";
constexpr const char* kSpid2 = "0155512350";

// The controls that the switch type and Point to Point show or hide.
constexpr int kLayoutIds[] = {IDC_SPID1,         IDC_SPID2,       IDC_NUMBER2,
                              IDC_SPID1_BLANK,   IDC_SPID2_BLANK, IDC_NUMBER2_BLANK,
                              IDC_POINT_TO_POINT};

// Collects the visible controls in the order of kLayoutIds. The vectors are compared element by
// element, so the expected lists below must keep that order too.
std::vector<int> Shown(const ui::DialogView& view) {
    std::vector<int> shown;
    for (int id : kLayoutIds)
        if (view.visible(id)) shown.push_back(id);
    return shown;
}

// In this list and the next two, a field and its _BLANK control are never shown together: one
// stands in for the other.
const std::vector<int> kWithSpids{IDC_SPID1, IDC_SPID2, IDC_NUMBER2, IDC_POINT_TO_POINT};
// Types without SPIDs hide the Point to Point box as well, while number 2 stays.
const std::vector<int> kNoSpids{IDC_NUMBER2, IDC_SPID1_BLANK, IDC_SPID2_BLANK};
// Point to Point leaves only number 1 to fill in, but its own box stays visible so that it can be
// unticked.
const std::vector<int> kPointToPoint{IDC_SPID1_BLANK, IDC_SPID2_BLANK, IDC_NUMBER2_BLANK,
                                     IDC_POINT_TO_POINT};

// Fills the settings from the modem's switch code, not from a list index: code 4 here is what OK
// later sends back as "AT+ISW=4".
IsdnSettings Ni1Settings() {
    IsdnSettings s;
    SetIsdnSettings(s, {4, kNumber1, kSpid1, kNumber2, kSpid2});
    return s;
}

// Sets the list index directly, without going through SetIsdnSettings. Index and code are
// different numbers: index 4 is sent as "AT+ISW=16" and index 7 as "AT+ISW=128". The settings are
// taken by value, so the caller's copy stays as it was.
IsdnSettings WithIndex(int index, IsdnSettings s = {}) {
    s.switchIndex = index;
    return s;
}

void SelectDss1(ui::DialogView& v) { v.select(IDC_SWITCH_TYPE, "DSS1: Euro-ISDN"); }
void SelectNi1(ui::DialogView& v) { v.select(IDC_SWITCH_TYPE, "NI1: National ISDN 1"); }
void SelectAutomatic(ui::DialogView& v) { v.select(IDC_SWITCH_TYPE, "Automatic"); }
void TickPointToPoint(ui::DialogView& v) { v.click(IDC_POINT_TO_POINT); }
// The order matters: DSS1 hides the Point to Point box, so it has to be ticked while NI1 still
// shows it.
void PointToPointThenDss1(ui::DialogView& v) {
    TickPointToPoint(v);
    SelectDss1(v);
}

// Repeated lines (an exchange's attempts at other speeds) counted once.
Lines Distinct(Lines lines) {
    // std::unique drops only neighbouring duplicates, so a command that came again after a
    // different one would still be counted twice and fail the comparison.
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

// --- What is shown ---------------------------------------------------------------------------

struct LayoutStep {
    // The act runs first, and the other members describe the page after it.
    Action act;  // null: the page as first shown
    std::vector<int> shown;
    const char* number2;
    const char* spid1;
    const char* spid2;
};

struct LayoutCase {
    const char* name;
    IsdnSettings start;
    std::vector<LayoutStep> steps;
};

// GoogleTest finds this overload through the namespace of the type, so it must stay beside
// LayoutCase. With it, a failure prints the case's name.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class SwitypeLayoutTest : public PageTest, public ::testing::WithParamInterface<LayoutCase> {};

// Walks the page through the steps of one case and cancels, so that neither the layout changes nor
// the emptied fields reach the modem.
TEST_P(SwitypeLayoutTest, ShowsHidesAndEmptiesFieldsByType) {
    const LayoutCase& c = GetParam();
    switype.settings = c.start;
    // One script step more than the case has: step i checks the outcome of steps[i - 1] and then
    // performs steps[i]. With three steps, script step 0 only acts, 1 and 2 check and act, and 3
    // checks and cancels.
    for (std::size_t i = 0; i <= c.steps.size(); ++i) {
        // The script runs inside runSheet, after this loop has ended, so i must be captured by
        // value. The case itself outlives the sheet and can be held by reference.
        onSheet([&c, i](ui::DialogView& v) {
            if (i > 0) {
                const LayoutStep& s = c.steps[i - 1];
                SCOPED_TRACE("after step " + std::to_string(i - 1));
                EXPECT_EQ(Shown(v), s.shown);
                EXPECT_EQ(v.text(IDC_NUMBER1), kNumber1);
                EXPECT_EQ(v.text(IDC_NUMBER2), s.number2);
                EXPECT_EQ(v.text(IDC_SPID1), s.spid1);
                EXPECT_EQ(v.text(IDC_SPID2), s.spid2);
                // Showing, hiding and emptying is not a change the user made.
                if (i == 1) {
                    // Checked only at i == 1, because the first act of each case is null. Later
                    // acts are the user's own changes and may mark the page.
                    EXPECT_FALSE(v.applyEnabled());
                }
            }
            if (i < c.steps.size()) {
                if (c.steps[i].act) c.steps[i].act(v);
            } else {
                v.click(IDCANCEL);
            }
        });
    }

    EXPECT_EQ(runSheet(), IDCANCEL);
    EXPECT_EQ(linesSent(), Lines{});
}

// Values emptied by a change of type do not return with it: after DSS1 and back to NI1 the SPID
// fields are visible again but empty. The last case shows that the tick itself survives while DSS1
// hides its box, since NI1 then comes back in the Point to Point layout.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitypeLayoutTest,
    ::testing::Values(LayoutCase{"Dss1ThenNi1",
                                 Ni1Settings(),
                                 {{nullptr, kWithSpids, kNumber2, kSpid1, kSpid2},
                                  {SelectDss1, kNoSpids, kNumber2, "", ""},
                                  {SelectNi1, kWithSpids, kNumber2, "", ""}}},
                      LayoutCase{"PointToPointOnThenOff",
                                 Ni1Settings(),
                                 {{nullptr, kWithSpids, kNumber2, kSpid1, kSpid2},
                                  {TickPointToPoint, kPointToPoint, "", "", ""},
                                  {TickPointToPoint, kWithSpids, "", "", ""}}},
                      LayoutCase{"TypeWithoutSpidsFromTheModem",
                                 WithIndex(4, IsdnSettings{0, kNumber1, "", kNumber2, "", 0}),
                                 {{nullptr, kNoSpids, kNumber2, "", ""}}},
                      LayoutCase{"PointToPointKeptUnderDss1",
                                 Ni1Settings(),
                                 {{nullptr, kWithSpids, kNumber2, kSpid1, kSpid2},
                                  {PointToPointThenDss1, kNoSpids, "", "", ""},
                                  {SelectNi1, kPointToPoint, "", "", ""}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

// --- What OK sends, and when it refuses --------------------------------------------------------

struct ApplyCase {
    const char* name;
    IsdnSettings start;
    Action act;           // before OK; null for none
    // Also chooses the branch of the test: empty expects IDOK and the lines in sent, anything else
    // expects one message box and a sheet that stays open until it is cancelled.
    std::string refusal;  // the message of a refused OK; empty when it writes
    Lines sent;
};

// Compared exactly, so the spaces at both ends count. The test also uses this text to tell which
// control must have the focus.
const std::string kNoSwitchType = " Choose a switch protocol type before applying. ";

// SPID 2 is always filled in, so a refusal for a missing SPID can only be about SPID 1. Codes such
// as 256 or -5 go in here to leave the page with no switch type chosen.
IsdnSettings FromModem(int isw, const char* spid1) {
    IsdnSettings s;
    SetIsdnSettings(s, {isw, kNumber1, spid1, kNumber2, kSpid2});
    return s;
}

void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

class SwitypeApplyTest : public PageTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(SwitypeApplyTest, OkWritesTheRecordOrRefuses) {
    const ApplyCase& c = GetParam();
    switype.settings = c.start;
    onSheet([&c](ui::DialogView& v) {
        if (c.act) c.act(v);
        v.click(IDOK);
    });
    // A refused OK keeps the sheet open, so the script needs another step to look at the page and
    // close it. The expected box is announced before the sheet runs.
    if (!c.refusal.empty()) {
        expectMessageBoxes(1);
        onSheet([&c](ui::DialogView& v) {
            EXPECT_EQ(v.activeTabCaption(), kSwitypeTab);
            // The focus is on the field to mend.
            EXPECT_EQ(GetDlgCtrlID(GetFocus()),
                      c.refusal == kNoSwitchType ? IDC_SWITCH_TYPE : IDC_SPID1);
            v.click(IDCANCEL);
        });
    }

    // The second value comes from the Cancel click of the extra step, not from the refused OK.
    EXPECT_EQ(runSheet(), c.refusal.empty() ? IDOK : IDCANCEL);

    EXPECT_EQ(linesSent(), c.sent);
    if (!c.refusal.empty()) {
        // Stops the test before boxes[0] is read when no message was shown.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.refusal);
        EXPECT_EQ(boxes[0].icon, IDI_EXCLAMATION);
    }
}

// Each accepted case sends all seven lines, with an empty field as "AT&Z5=" and not left out. SPID
// 1 is required for Automatic, code 2 and code 8, but a missing SPID 2 is accepted, and Point to
// Point lifts the requirement. With neither a switch type nor SPID 1 (code 512), the message about
// the switch type is the one shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitypeApplyTest,
    ::testing::Values(
        ApplyCase{"Dss1WithEmptyNumbers",
                  WithIndex(7),
                  nullptr,
                  "",
                  {"AT+ISW=128", "AT&Z4=", "AT&Z5=", "AT&Z6=", "AT&Z7=", "AT&W", "AT+IZ=0"}},
        ApplyCase{"Ins64WithEverythingEmpty",
                  WithIndex(4),
                  nullptr,
                  "",
                  {"AT+ISW=16", "AT&Z4=", "AT&Z5=", "AT&Z6=", "AT&Z7=", "AT&W", "AT+IZ=0"}},
        ApplyCase{"AutomaticWithSpid1AndWithoutSpid2",
                  IsdnSettings{2, kNumber1, kSpid1, kNumber2, "", 0},
                  SelectAutomatic,
                  "",
                  {"AT+ISW=1", "AT&Z4=5551234", "AT&Z5=0155512340", "AT&Z6=5551235",
                   "AT&Z7=", "AT&W", "AT+IZ=0"}},
        ApplyCase{"Ni1PointToPointWithoutSpids",
                  Ni1Settings(),
                  TickPointToPoint,
                  "",
                  {"AT+ISW=4", "AT&Z4=5551234", "AT&Z5=", "AT&Z6=", "AT&Z7=", "AT&W", "AT+IZ=0"}},
        ApplyCase{"PointToPointIgnoredUnderDss1",
                  Ni1Settings(),
                  PointToPointThenDss1,
                  "",
                  {"AT+ISW=128", "AT&Z4=5551234", "AT&Z5=", "AT&Z6=", "AT&Z7=", "AT&W", "AT+IZ=0"}},
        ApplyCase{"AutomaticWithoutSpid1",
                  IsdnSettings{0, kNumber1, "", kNumber2, kSpid2, 0},
                  nullptr,
                  std::string(StringText(IDS_SPIDS_MANDATORY)),
                  {}},
        ApplyCase{"AttWithoutSpid1",
                  FromModem(2, ""),
                  nullptr,
                  std::string(StringText(IDS_SPIDS_MANDATORY)),
                  {}},
        ApplyCase{"NtiWithoutSpid1",
                  FromModem(8, ""),
                  nullptr,
                  std::string(StringText(IDS_SPIDS_MANDATORY)),
                  {}},
        ApplyCase{"NoSwitchTypeAfterCode256", FromModem(256, kSpid1), nullptr, kNoSwitchType, {}},
        ApplyCase{
            "NoSwitchTypeAfterNegativeCode", FromModem(-5, kSpid1), nullptr, kNoSwitchType, {}},
        ApplyCase{"NoSwitchTypeWithoutSpid1", FromModem(512, ""), nullptr, kNoSwitchType, {}}),
    [](const ::testing::TestParamInfo<ApplyCase>& p) { return std::string(p.param.name); });

using SwitypeTest = PageTest;

// The refusal at &Z5 keeps &Z6, &Z7 and &W from being sent, so the partly written record is not
// followed by the store command.
TEST_F(SwitypeTest, RefusedWriteStopsTheRecordButIzIsStillSent) {
    modem.faults().errorCommands = {"&Z5="};
    switype.settings = Ni1Settings();
    onSheet([](ui::DialogView& v) { v.click(IDOK); });
    // The exchange reports the refusal; it then stays at the last speed it tried, where the
    // device still answers "AT+IZ=0".
    expectMessageBoxes(1);

    // The failed write does not hold the sheet open.
    EXPECT_EQ(runSheet(), IDOK);

    // The refused line is tried again at other speeds, so the raw list holds it several times in a
    // row.
    EXPECT_EQ(Distinct(linesSent()),
              (Lines{"AT+ISW=4", "AT&Z4=5551234", "AT&Z5=0155512340", "AT+IZ=0"}));
}

// Uses one sheet for all the inputs, so their effects add up and the lines sent at the end show
// what the page held after the last of them.
TEST_F(SwitypeTest, ShowingThePageLeavesItNotModifiedAndEveryInputMarksIt) {
    switype.settings = Ni1Settings();
    const Action inputs[] = {
        [](ui::DialogView& v) { v.type(IDC_NUMBER1, "1"); },
        [](ui::DialogView& v) { v.type(IDC_NUMBER2, "2"); },
        [](ui::DialogView& v) { v.type(IDC_SPID1, "3"); },
        [](ui::DialogView& v) { v.type(IDC_SPID2, "4"); },
        SelectAutomatic,
        TickPointToPoint,
    };
    // Each input takes three script steps: make the change, see Apply enabled and leave for the
    // about page, then come back. The next round's first step checks that Apply is off again.
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        onSheet([&, i](ui::DialogView& v) {
            SCOPED_TRACE(i);
            EXPECT_EQ(v.activeTabCaption(), kSwitypeTab);
            EXPECT_FALSE(v.applyEnabled());
            inputs[i](v);
        });
        onSheet([i](ui::DialogView& v) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(v.applyEnabled());
            v.selectTab(kAboutTab);
        });
        // Changes left unapplied no longer mark the page when it comes back.
        onSheet([](ui::DialogView& v) { v.selectTab(kSwitypeTab); });
    }
    // OK on another page still applies the switch type page, with what it held when left.
    onSheet([](ui::DialogView& v) { v.selectTab(kAboutTab); });
    // Clicked while the about page is active, so the lines below can only come from the page that
    // was left.
    onSheet([](ui::DialogView& v) { v.click(IDOK); });

    EXPECT_EQ(runSheet(), IDOK);

    // Number 1 is "5551234" with the typed "1" at its end. What was typed into number 2 and the
    // SPIDs is gone because the last input, the Point to Point tick, emptied those fields; it also
    // lets Automatic pass without SPID 1.
    EXPECT_EQ(linesSent(), (Lines{"AT+ISW=1", "AT&Z4=55512341",
                                  "AT&Z5=", "AT&Z6=", "AT&Z7=", "AT&W", "AT+IZ=0"}));
    EXPECT_EQ(switype.settings.pointToPoint, 1);
}

// OK writes even when nothing has changed since Apply, so the same seven lines are expected twice.
TEST_F(SwitypeTest, ApplyWritesAndLeavesThePageNotModifiedThenOkWritesTheWholeRecordAgain) {
    switype.settings = Ni1Settings();
    onSheet([](ui::DialogView& v) { v.type(IDC_SPID2, "9"); });
    onSheet([](ui::DialogView& v) {
        ASSERT_TRUE(v.applyEnabled());
        v.click(ui::ID_APPLY_NOW);
    });
    onSheet([](ui::DialogView& v) {
        EXPECT_FALSE(v.applyEnabled());
        EXPECT_EQ(v.activeTabCaption(), kSwitypeTab);
        v.click(IDOK);
    });

    EXPECT_EQ(runSheet(), IDOK);

    const Lines once{"AT+ISW=4",          "AT&Z4=5551234", "AT&Z5=0155512340", "AT&Z6=5551235",
                     "AT&Z7=01555123509", "AT&W",          "AT+IZ=0"};
    Lines twice = once;
    // Appends from once and not from twice itself, because a vector's insert must not be given a
    // range of its own elements.
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(linesSent(), twice);
}

// A signal at any command of Apply's write-back: the write goes on to its end, and only then
// does the program end.
struct EndDuringWriteCase {
    // The complete line as the modem receives it, typed "9" included, since the signal is tied to
    // its arrival.
    const char* command;
    int signal;
};

void PrintTo(const EndDuringWriteCase& c, std::ostream* os) {
    *os << c.command << " " << strsignal(c.signal);
}

class SwitypeEndDuringWriteTest : public PageTest,
                                  public ::testing::WithParamInterface<EndDuringWriteCase> {};

TEST_P(SwitypeEndDuringWriteTest, TheWriteBackIsFinishedBeforeTheProgramEnds) {
    switype.settings = Ni1Settings();
    onSheet([](ui::DialogView& v) { v.type(IDC_SPID2, "9"); });
    onSheet([this](ui::DialogView& v) {
        // Armed just before the click, inside the script step, so that the signal falls into
        // Apply's exchange.
        vxtest::EndWhenReceived(clock, modem, GetParam().command, GetParam().signal);
        v.click(ui::ID_APPLY_NOW);
    });
    modem.faults().replyDelayMs = 20;
    // The end of the program comes out of the sheet as an exception, so there is no button result
    // to compare here.
    EXPECT_THROW(runSheet(), ui::EndRequested);
    EXPECT_EQ(ui::endRequested(), GetParam().signal);
    // The request is kept outside the fixture, so it is cleared here lest it carry over to the
    // next test in the process.
    ui::clearEndRequest();

    EXPECT_EQ(linesSent(), (Lines{"AT+ISW=4", "AT&Z4=5551234", "AT&Z5=0155512340", "AT&Z6=5551235",
                                  "AT&Z7=01555123509", "AT&W", "AT+IZ=0"}));
    // Entry 3 is SPID 2, the last value sent before AT&W. Finding it in the stored profile shows
    // that the store command was carried out too.
    EXPECT_EQ(modem.device().storedProfile().numbers[3], "01555123509");
    // The line reset's answer came before the end: the modem is back in command mode.
    EXPECT_TRUE(modem.transcript().all(sim::Direction::sent).ends_with("OK\r\n"));
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, SwitypeEndDuringWriteTest,
                         ::testing::Values(EndDuringWriteCase{"AT+ISW=4", SIGINT},
                                           EndDuringWriteCase{"AT&Z4=5551234", SIGTERM},
                                           EndDuringWriteCase{"AT&Z5=0155512340", SIGHUP},
                                           EndDuringWriteCase{"AT&Z6=5551235", SIGINT},
                                           EndDuringWriteCase{"AT&Z7=01555123509", SIGTERM},
                                           EndDuringWriteCase{"AT&W", SIGHUP},
                                           EndDuringWriteCase{"AT+IZ=0", SIGINT}),
                         [](const ::testing::TestParamInfo<EndDuringWriteCase>& p) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index is used in place of the command with its '+', '&' and '='.
                             return "Command" + std::to_string(p.index);
                         });

// A typed or pasted ';' or a character beyond ASCII in any field: Apply is refused with the
// field named, the focus goes to it, and nothing reaches the modem. (The edits take no control
// characters at all.)
TEST_F(SwitypeTest, ATextTheModemWouldReadAsCommandsIsRefusedInEveryField) {
    const struct {
        int id;
        const char* name;
    } fields[] = {
        {IDC_NUMBER1, "#1"}, {IDC_SPID1, "SPID1"}, {IDC_NUMBER2, "#2"}, {IDC_SPID2, "SPID2"}};
    const struct {
        const char* text;
        const char* fault;
    } texts[] = {{"555;&F&W", "takes no ';': the modem reads what follows it as a command"},
                 {"555\xc3\xa9", "takes ASCII characters only"}};
    // The list of boxes is not cleared between runs, so its size must equal the runs so far: 1
    // after the first text, 8 after four fields with two texts each.
    int runs = 0;
    for (const auto& field : fields) {
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(field.name) + " " + t.text);
            switype.settings = Ni1Settings();
            onSheet([&](ui::DialogView& v) {
                // Emptied first, so that the fault can come only from the typed text and the
                // edit's length limit does not cut it short.
                v.clearText(field.id);
                v.type(field.id, t.text);
            });
            onSheet([](ui::DialogView& v) { v.click(ui::ID_APPLY_NOW); });
            expectMessageBoxes(1);
            ++runs;
            onSheet([&](ui::DialogView& v) {
                EXPECT_EQ(GetDlgCtrlID(GetFocus()), field.id);
                // A refused Apply leaves the change pending.
                EXPECT_TRUE(v.applyEnabled());
                v.click(IDCANCEL);
            });
            EXPECT_EQ(runSheet(), IDCANCEL);
            ASSERT_EQ(boxes.size(), static_cast<std::size_t>(runs));
            // The message is put together from field and fault, for example "SPID1 takes ASCII
            // characters only."
            EXPECT_EQ(boxes.back().text, std::string(field.name) + " " + t.fault + ".");
        }
    }
    EXPECT_EQ(linesSent(), Lines{});
}

// The SPIDs the page shows for every reported code, the codes beyond the list's included;
// veltrix-ctl show lists the same (tests/tools/ctl: ShowListsTheSpidsWhereThePanelShowsThem).
TEST_F(SwitypeTest, ShowsTheSpidsOfEveryReportedCodeAsVeltrixCtlListsThem) {
    for (const vxtest::ReportedSwitchCode& c : vxtest::REPORTED_SWITCH_CODES) {
        SCOPED_TRACE(c.code);
        // The same page object serves every round, so all its values are set anew before the sheet
        // is shown.
        SetIsdnSettings(switype.settings, {c.code, kNumber1, kSpid1, kNumber2, kSpid2});
        onSheet([&c](ui::DialogView& v) {
            EXPECT_EQ(v.visible(IDC_SPID1), c.spidsShown);
            EXPECT_EQ(v.visible(IDC_SPID2), c.spidsShown);
            EXPECT_EQ(v.visible(IDC_SPID1_BLANK), !c.spidsShown);
            if (c.spidsShown) {
                EXPECT_EQ(v.text(IDC_SPID1), kSpid1);
                EXPECT_EQ(v.text(IDC_SPID2), kSpid2);
            }
            v.click(IDCANCEL);
        });
        EXPECT_EQ(runSheet(), IDCANCEL);
        // What a later write would send.
        EXPECT_EQ(switype.settings.spid1, c.spidsShown ? kSpid1 : "");
    }
}

TEST_F(SwitypeTest, EditsRefuseTheSeventeenthCharacter) {
    switype.settings = WithIndex(2);
    // The digit at the end tells which character was refused: the first sixteen end in "6", so the
    // "7" typed last is the one missing.
    const std::string seventeen = "12345678901234567";
    onSheet([&](ui::DialogView& v) {
        for (int id : {IDC_NUMBER1, IDC_NUMBER2, IDC_SPID1, IDC_SPID2}) v.type(id, seventeen);
    });
    onSheet([&](ui::DialogView& v) {
        for (int id : {IDC_NUMBER1, IDC_NUMBER2, IDC_SPID1, IDC_SPID2}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(v.text(id), seventeen.substr(0, 16));
        }
        v.click(IDCANCEL);
    });

    EXPECT_EQ(runSheet(), IDCANCEL);
}

// A value longer than the edits take can only come from the modem. The parameter: the user
// shortens it by one character, still beyond the limit.
class SwitypeOverlongTest : public PageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SwitypeOverlongTest, ValueFromTheModemIsKeptUntilTheUserEditsIt) {
    const bool edit = GetParam();
    const std::string overlong = "123456789012345678";
    // Index 4 needs no SPIDs, so the length of number 1 is the only thing that could make OK
    // refuse.
    switype.settings = IsdnSettings{4, overlong, "", kNumber2, "", 0};
    // Leaving the page and coming back reads and shows it again without a complaint.
    onSheet([&](ui::DialogView& v) {
        EXPECT_EQ(v.text(IDC_NUMBER1), overlong);
        v.selectTab(kAboutTab);
    });
    onSheet([](ui::DialogView& v) { v.selectTab(kSwitypeTab); });
    onSheet([&](ui::DialogView& v) {
        EXPECT_EQ(v.text(IDC_NUMBER1), overlong);
        if (edit) {
            // The click puts the focus on the edit, so the backspace goes there and takes off the
            // last digit. That leaves 17 of 18 characters, one more than can be typed.
            v.click(IDC_NUMBER1);
            v.press(VK_BACK);
        }
        v.click(IDOK);
    });
    if (edit) {
        // Refused, and refused again on a second OK: it is still not the modem's value.
        expectMessageBoxes(1);
        onSheet([&](ui::DialogView& v) {
            EXPECT_EQ(v.text(IDC_NUMBER1), overlong.substr(0, 17));
            v.click(IDOK);
        });
        expectMessageBoxes(1);
        onSheet([](ui::DialogView& v) { v.click(IDCANCEL); });
    }

    // Untouched, the 18 characters are accepted and sent whole. Once edited, the value counts as
    // the user's own, so both OKs are refused and only Cancel closes the sheet.
    EXPECT_EQ(runSheet(), edit ? IDCANCEL : IDOK);

    if (edit) {
        EXPECT_EQ(linesSent(), Lines{});
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].icon, IDI_EXCLAMATION);
        EXPECT_EQ(boxes[1].text, boxes[0].text);
    } else {
        EXPECT_EQ(linesSent(), (Lines{"AT+ISW=16", "AT&Z4=" + overlong, "AT&Z5=", "AT&Z6=5551235",
                                      "AT&Z7=", "AT&W", "AT+IZ=0"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitypeOverlongTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "EditedByTheUser" : "Untouched");
                         });

// A change of type shows and hides several controls at once, yet the page must be painted a single
// time for it.
TEST_F(SwitypeTest, PageIsRepaintedOncePerChangeOfType) {
    switype.settings = Ni1Settings();
    int before = 0;
    const Action changes[] = {SelectDss1, SelectNi1, TickPointToPoint, TickPointToPoint};
    // Five script steps for four changes: the first only takes the starting count, and the last
    // checks the fourth change and cancels.
    for (std::size_t i = 0; i <= std::size(changes); ++i) {
        onSheet([&, i](ui::DialogView& v) {
            // Read inside the step because the page's window exists only while the sheet is up.
            // The difference from the previous step is what counts, as the first showing paints
            // too.
            const int paints = ui::headless().paintCount(switype.GetSafeHwnd());
            if (i > 0) {
                EXPECT_EQ(paints, before + 1) << "after change " << i - 1;
            }
            before = paints;
            if (i < std::size(changes))
                changes[i](v);
            else
                v.click(IDCANCEL);
        });
    }

    EXPECT_EQ(runSheet(), IDCANCEL);
}

}  // namespace
}  // namespace pagetest
