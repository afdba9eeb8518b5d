// The utility's scenarios against a line as rough as a real one: every scenario (the session's
// start, the settings page, the port monitor, the dump, the debug view) runs as a whole session
// on each line (clean, split tails, small packets with the display's CRs answered in bursts,
// unsolicited RING, garbage after a speed fall-back, NUL bytes, line ends late by 50 ms to 2 s,
// the output stalled for less or more than the reply time-out), from a cold start so that the
// port monitor polls. What the user sees (the page's values, the port monitor's texts and
// lights, the dump file, the debug lists, the messages) must be what the clean line shows, and
// the clean line must show the device's true values.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "link/link_error.h"
#include "link/modem_link.h"
#include "platform/ui/end_request.h"
#include "res/resource_ids.h"
#include "session/session.h"
#include "status/session_flags.h"
#include "tests/session/session_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/windows_dir.h"

namespace scenariotest {
namespace {

enum class Scenario { SessionStart, SettingsPage, PortMonitor, Dump, DebugView };
enum class Line {
    Clean,
    SplitTails,
    SmallPackets,
    UnsolicitedRing,
    GarbageAfterFallBack,
    Nul,
    LateLineEnd50,
    LateLineEnd150,
    LateLineEnd500,
    LateLineEnd2000,
    ShortStall,
    StallPastTheTimeOut,
};

constexpr Scenario kScenarios[] = {Scenario::SessionStart, Scenario::SettingsPage,
                                   Scenario::PortMonitor, Scenario::Dump, Scenario::DebugView};
constexpr Line kLines[] = {
    Line::Clean,           Line::SplitTails,           Line::SmallPackets,
    Line::UnsolicitedRing, Line::GarbageAfterFallBack, Line::Nul,
    Line::LateLineEnd50,   Line::LateLineEnd150,       Line::LateLineEnd500,
    Line::LateLineEnd2000, Line::ShortStall,           Line::StallPastTheTimeOut};

const char* Name(Scenario s) {
    static constexpr const char* names[] = {"SessionStart", "SettingsPage", "PortMonitor", "Dump",
                                            "DebugView"};
    return names[static_cast<int>(s)];
}

const char* Name(Line l) {
    static constexpr const char* names[] = {
        "Clean",           "SplitTails",           "SmallPackets",
        "UnsolicitedRing", "GarbageAfterFallBack", "Nul",
        "LateLineEnd50",   "LateLineEnd150",       "LateLineEnd500",
        "LateLineEnd2000", "ShortStall",           "StallPastTheTimeOut"};
    return names[static_cast<int>(l)];
}

struct Cell {
    Scenario scenario;
    Line line;
};

void PrintTo(const Cell& cell, std::ostream* os) {
    *os << Name(cell.scenario) << " on " << Name(cell.line);
}

// The line's roughness, as the device and the line give it.
sim::DeviceConfig LineDevice(Line line) {
    sim::DeviceConfig config;
    config.coldStart = true;  // the lines come up while the port monitor watches
    if (line == Line::GarbageAfterFallBack) {
        // A device fixed at 57600 bit/s: the first command goes out at 115200, is noise to it and
        // times out; the retry at 57600 meets the noise of the speed change first.
        config.autobaud = false;
        config.speed = 57600;
    }
    return config;
}

// The command whose reply a stall holds: one the scenario sends early on.
const char* StalledCommand(Scenario scenario) {
    switch (scenario) {
        case Scenario::SessionStart:
            return "+IH?";
        case Scenario::SettingsPage:
            return "&Z5";
        case Scenario::PortMonitor:
            return "I14";
        case Scenario::Dump:
            return "I8";
        case Scenario::DebugView:
            return "!DE00B0";
    }
    return "";
}

sim::Faults LineFaults(Line line, Scenario scenario) {
    sim::Faults f;
    // The CR LF of every reply this long after the rest: within the exchange's wait for it, and
    // after the next command went out.
    const auto lateLineEnd = [&f](std::uint32_t ms) { f.lateLineEndMs = ms; };
    // The output held a dozen bytes into the reply, shorter or longer than the reply time-out.
    const auto stall = [&f, scenario](std::uint32_t ms) {
        f.stallCommand = StalledCommand(scenario);
        f.stallAfterBytes = 12;
        f.stallMs = ms;
    };
    switch (line) {
        case Line::Clean:
            break;
        case Line::SplitTails:
            // "OK" in one packet, its CR LF in the next, the latency of a USB adapter apart.
            f.tailBytes = 2;
            f.tailDelayMs = 16;
            break;
        case Line::SmallPackets:
            f.chunkSize = 62;
            f.chunkGapMs = 16;
            f.displayBurst = 5;
            break;
        case Line::UnsolicitedRing:
            // A call comes in between exchanges, again and again.
            for (std::uint32_t n = 1; n < 400; n += 3)
                f.unsolicited.push_back({sim::Unsolicited::Kind::ring, n, 5});
            break;
        case Line::GarbageAfterFallBack:
            f.speedChangeNoise = 6;
            break;
        case Line::Nul:
            f.nulBytes = 1;
            f.nulInside = true;
            for (std::uint32_t n = 2; n < 400; n += 5)
                f.unsolicited.push_back({sim::Unsolicited::Kind::lineBreak, n, 3});
            break;
        case Line::LateLineEnd50:
            lateLineEnd(50);
            break;
        case Line::LateLineEnd150:
            lateLineEnd(150);
            break;
        case Line::LateLineEnd500:
            lateLineEnd(500);
            break;
        case Line::LateLineEnd2000:
            lateLineEnd(2000);
            break;
        case Line::ShortStall:
            stall(2000);
            break;
        case Line::StallPastTheTimeOut:
            stall(8000);
            break;
    }
    return f;
}

// The longest a scenario may take in virtual time: about three times the slowest line's.
constexpr std::uint64_t kScenarioBoundMs = 180000;

// What the user saw, one labelled value a line, in the order seen.
using Seen = std::vector<std::string>;

class LineScenarioTest : public sessiontest::SessionTest,
                         public ::testing::WithParamInterface<Cell> {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    // Runs the scenario as a whole session on the line and gives what the user saw.
    Seen run(Scenario scenario, Line line);

    void showPage(const char* tab) {
        onSheet([tab](ui::DialogView& sheet) { sheet.selectTab(tab); });
    }
    void see(const std::string& label, const std::string& value) {
        seen.push_back(label + "=" + value);
    }
    void seePortMonitor(ui::DialogView& sheet);
    void seeRows(const char* label, const std::vector<std::string>& rows) {
        for (const std::string& row : rows) see(label, row);
    }

    vxtest::WindowsDirScope windowsDir{"vx-scenarios"};
    Seen seen;
    int polls = 0;  // "ATI14" queries until the lines were up
};

void LineScenarioTest::seePortMonitor(ui::DialogView& sheet) {
    const struct {
        const char* label;
        int state, green, red;
    } rows[] = {
        {"layer 1", IDC_LAYER1_STATE, IDC_LAYER1_GREEN, IDC_LAYER1_RED},
        {"line 1 layer 2", IDC_LINE1_LAYER2_STATE, IDC_LINE1_LAYER2_GREEN, IDC_LINE1_LAYER2_RED},
        {"line 1 layer 3", IDC_LINE1_LAYER3_STATE, IDC_LINE1_LAYER3_GREEN, IDC_LINE1_LAYER3_RED},
        {"line 2 layer 2", IDC_LINE2_LAYER2_STATE, IDC_LINE2_LAYER2_GREEN, IDC_LINE2_LAYER2_RED},
        {"line 2 layer 3", IDC_LINE2_LAYER3_STATE, IDC_LINE2_LAYER3_GREEN, IDC_LINE2_LAYER3_RED},
    };
    for (const auto& row : rows) {
        see(row.label, sheet.text(row.state));
        see(std::string(row.label) + " light",
            std::string(sheet.visible(row.green) ? "green" : "") +
                (sheet.visible(row.red) ? "red" : ""));
    }
}

Seen LineScenarioTest::run(Scenario scenario, Line line) {
    seen.clear();
    boxes.clear();
    // Each run starts 9 s into a minute of the calendar clock, so that the modem's clock, which
    // starts at the calendar time and shows no seconds, reads alike on every run.
    const std::int64_t epoch = clock.epochMs();
    clock.advanceTo(clock.monotonicMs() +
                    static_cast<std::uint64_t>((epoch / 60000 + 1) * 60000 + 9000 - epoch));
    startModem(LineDevice(line));
    modem->faults() = LineFaults(line, scenario);
    // A fault can keep a session going for ever while the virtual clock moves on, which no spin
    // check sees: past its bound the scenario is ended as a signal ends the program, and fails.
    const std::uint64_t started = clock.monotonicMs();
    const plat::VirtualClock::EventId bound =
        clock.schedule(started + kScenarioBoundMs, [] { ui::requestEnd(SIGTERM); });
    pickModem();
    // Every scenario starts on the port monitor until the lines are up and its polling stops.
    showPage("Port Monitor");
    user.pause(6000);
    onSheet([this](ui::DialogView& sheet) {
        seePortMonitor(sheet);
        polls = count("ATI14");
    });
    switch (scenario) {
        case Scenario::SessionStart:
            showPage("Switch Type and Numbers");
            onSheet([this](ui::DialogView& sheet) {
                see("tabs", std::to_string(sheet.tabCaptions().size()));
                see("switch type", sheet.comboText(IDC_SWITCH_TYPE));
                for (const int id : {IDC_NUMBER1, IDC_SPID1, IDC_NUMBER2, IDC_SPID2})
                    see(std::to_string(id), sheet.text(id));
            });
            showPage("Date and Time");
            onSheet([this](ui::DialogView& sheet) {
                for (const int id : {IDC_DAY, IDC_MONTH}) see(std::to_string(id), sheet.text(id));
                // The time as the modem gave it at the start, a few seconds ago in this minute.
                const sim::ClockSetting c = modem->device().clock();
                char time[16];
                std::snprintf(time, sizeof time, "%02d:%02d:00", c.hour, c.minute);
                see("time is the modem's", std::to_string(sheet.text(IDC_TIME) == time));
            });
            break;
        case Scenario::SettingsPage:
            showPage("Switch Type and Numbers");
            onSheet([](ui::DialogView& sheet) {
                // Separators as people type them.
                sheet.clearText(IDC_NUMBER1);
                sheet.type(IDC_NUMBER1, "555-0001");
                sheet.clearText(IDC_SPID2);
                sheet.type(IDC_SPID2, "01 5550002 00");
            });
            onSheet([](ui::DialogView& sheet) { sheet.click(ID_APPLY_NOW); });
            onSheet([this](ui::DialogView& sheet) {
                see("number 1", sheet.text(IDC_NUMBER1));
                see("spid 2", sheet.text(IDC_SPID2));
                see("stored number 1", modem->device().storedProfile().number(4));
                see("stored spid 2", modem->device().storedProfile().number(7));
            });
            break;
        case Scenario::PortMonitor:
            // Away and back: one more poll, the same texts and lights.
            showPage("About");
            showPage("Port Monitor");
            onSheet([this](ui::DialogView& sheet) { seePortMonitor(sheet); });
            break;
        case Scenario::Dump:
            showPage("Diagnostics");
            onSheet([](ui::DialogView& sheet) { sheet.click(IDC_DUMP); });
            break;
        case Scenario::DebugView:
            showPage("Diagnostics");
            onSheet([](ui::DialogView& sheet) { sheet.click(IDC_ADVANCED); });
            user.onDialog(IDD_DBGINFO, [this](ui::DialogView& dialog) {
                seeRows("line 1", dialog.listRows(IDC_LINE1_LIST));
                seeRows("line 2", dialog.listRows(IDC_LINE2_LIST));
                seeRows("flags", dialog.listRows(IDC_FLAGS_LIST));
                dialog.click(IDOK);
            });
            break;
    }
    onSheet([this](ui::DialogView& sheet) {
        // A time-out on the way shows as a speed below the line's own.
        see("speed", std::to_string(theLink ? theLink->baudRate : 0));
        sheet.click(IDOK);
    });
    see("result", std::to_string(IsdnDllEntry(host)));
    clock.cancel(bound);
    if (ui::endRequested() != 0) {
        ADD_FAILURE() << "still running after " << kScenarioBoundMs / 1000
                      << " s of virtual time, ended there";
        ui::clearEndRequest();
    }
    for (const vxtest::ShownBox& box : boxes) see("message", box.text);
    if (scenario == Scenario::Dump) {
        const std::string text = vxtest::fileText(windowsDir.path() / "LINKDIAG.TXT");
        // Line by line, without the date line that opens it.
        std::size_t from = text.find('\n');
        from = from == std::string::npos ? text.size() : from + 1;
        while (from < text.size()) {
            const std::size_t end = text.find('\n', from);
            see("dump",
                text.substr(from, end == std::string::npos ? std::string::npos : end - from));
            from = end == std::string::npos ? text.size() : end + 1;
        }
    }
    CloseSession();
    modem.reset();
    return seen;
}

// The speed each line ends the session at: its own, or the one the exchange fell back to.
std::string LineSpeed(Line line) {
    return line == Line::GarbageAfterFallBack || line == Line::StallPastTheTimeOut ? "speed=57600"
                                                                                   : "speed=115200";
}

bool Has(const Seen& seen, const std::string& value) {
    return std::find(seen.begin(), seen.end(), value) != seen.end();
}

// The clean line shows the device's true values.
void ExpectTrueValues(Scenario scenario, const Seen& seen) {
    for (const char* up :
         {"layer 1=Active", "line 1 layer 2=Connection Establish", "line 1 layer 3=EPID received",
          "line 2 layer 2=Connection Establish", "line 2 layer 3=EPID received",
          "layer 1 light=green", "line 2 layer 3 light=green", "result=1"}) {
        EXPECT_TRUE(Has(seen, up)) << up;
    }
    EXPECT_TRUE(std::none_of(seen.begin(), seen.end(),
                             [](const std::string& s) { return s.starts_with("message="); }));
    switch (scenario) {
        case Scenario::SessionStart:
            for (const std::string& value :
                 {std::string("tabs=5"), std::string("switch type=NI1: National ISDN 1"),
                  std::to_string(IDC_NUMBER1) + "=5551234",
                  std::to_string(IDC_SPID1) + "=01555123400",
                  std::to_string(IDC_NUMBER2) + "=5551235",
                  std::to_string(IDC_SPID2) + "=01555123500", std::to_string(IDC_MONTH) + "=March",
                  std::string("time is the modem's=1")}) {
                EXPECT_TRUE(Has(seen, value)) << value;
            }
            break;
        case Scenario::SettingsPage:
            EXPECT_TRUE(Has(seen, "stored number 1=555-0001"));
            EXPECT_TRUE(Has(seen, "stored spid 2=01 5550002 00"));
            break;
        case Scenario::Dump:
            for (const char* value :
                 {"dump=Line 1 Info:\r", "dump=Line SPID:\t3031353535313233343030\r",
                  "dump=Line Ready:\tTRUE\r", "dump=Originate:\tFALSE\r"}) {
                EXPECT_TRUE(Has(seen, value)) << value;
            }
            break;
        case Scenario::DebugView:
            for (const char* value :
                 {"line 1=Line SPID:\t3031353535313233343030", "line 1=Line Call Type:\tData 64K",
                  "line 2=Line Ready:\tTRUE", "flags=Flag 0:\t28", "flags=Flag 2:\t00"}) {
                EXPECT_TRUE(Has(seen, value)) << value;
            }
            break;
        case Scenario::PortMonitor:
            break;
    }
}

TEST_P(LineScenarioTest, ShowsWhatTheCleanLineShows) {
    const Cell cell = GetParam();
    const Seen got = run(cell.scenario, cell.line);
    Seen want;
    if (cell.line == Line::Clean) {
        ExpectTrueValues(cell.scenario, got);
        EXPECT_GT(polls, 2) << "the port monitor did not poll while the lines came up";
        want = got;
    } else {
        want = run(cell.scenario, Line::Clean);
    }
    // The speed is the line's own; everything else as on the clean line.
    for (std::string& value : want)
        if (value.starts_with("speed=")) value = LineSpeed(cell.line);
    EXPECT_EQ(got, want);
}

std::vector<Cell> Cells() {
    std::vector<Cell> cells;
    for (const Scenario s : kScenarios)
        for (const Line l : kLines) cells.push_back({s, l});
    return cells;
}

INSTANTIATE_TEST_SUITE_P(Table, LineScenarioTest, ::testing::ValuesIn(Cells()),
                         [](const ::testing::TestParamInfo<Cell>& cell) {
                             return std::string(Name(cell.param.scenario)) + "_on_" +
                                    Name(cell.param.line);
                         });

}  // namespace
}  // namespace scenariotest
