// Every exchange of a session against every fault of the simulated line, in virtual time: each
// cell runs a whole session from the host's call, switches the fault on just before the
// exchange and off again once its messages were seen, and ends in the outcome its table row
// names: the work done with the right values and no message, or the failure's own messages.
// Either way no false success, the session ends with the port closed, the sheet and both timers
// gone, and no descriptor left open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "link/modem_link.h"
#include "platform/sys/clock.h"
#include "res/resource_ids.h"
#include "res/string_table.h"
#include "session/my_sheet.h"
#include "session/session.h"
#include "status/session_flags.h"
#include "tests/session/session_fixture.h"
#include "tests/support/open_descriptors.h"
#include "tests/support/temp_dir.h"
#include "tests/support/windows_dir.h"

namespace faulttest {
namespace {

enum class Exchange {
    SessionStart,
    Apply,
    Clock,
    PortMonitor,
    TestCall,
    Dump,
    DebugDialog,
    Closing
};
enum class Fault {
    Silence,
    Error,
    Garbage,
    Nul,
    NulInside,
    SplitChunks,
    TailHeldBack,
    LongReply,
    LineDropped,
    DelayedReply
};
// Works: the exchange does its work, shows the right values and no message.
// NoResponse: the exchange's failure messages, each failed command's being IDS_NO_RESPONSE.
// DeviceError: the same with "Device Error." for each failed command; the session cannot close
// cleanly on a dropped line.
enum class Outcome { Works, NoResponse, DeviceError };

constexpr Fault kFaults[] = {Fault::Silence,      Fault::Error,     Fault::Garbage,
                             Fault::Nul,          Fault::NulInside, Fault::SplitChunks,
                             Fault::TailHeldBack, Fault::LongReply, Fault::LineDropped,
                             Fault::DelayedReply};

struct Row {
    Exchange exchange;
    Outcome outcomes[std::size(kFaults)];  // in the order of kFaults
};

constexpr Outcome W = Outcome::Works, N = Outcome::NoResponse, D = Outcome::DeviceError;

// The matrix. Columns: silence, ERROR, 8-bit noise ahead, NULs ahead, a NUL inside, split
// chunks, the closing CR LF held back 50 ms, reply over 8 KiB, line dropped, reply delayed by 3 s.
constexpr Row kMatrix[] = {
    {Exchange::SessionStart, {N, N, W, W, W, W, W, W, D, W}},
    {Exchange::Apply, {N, N, W, W, W, W, W, W, D, W}},
    {Exchange::Clock, {N, N, W, W, W, W, W, W, D, W}},
    {Exchange::PortMonitor, {N, N, W, W, W, W, W, W, D, W}},
    {Exchange::TestCall, {N, N, W, W, W, W, W, W, D, W}},
    {Exchange::Dump, {N, N, W, W, W, W, W, W, D, W}},
    {Exchange::DebugDialog, {N, N, W, W, W, W, W, W, D, W}},
    {Exchange::Closing, {N, N, W, W, W, W, W, W, D, W}},
};

// Names in the order of the enumerators.
const char* Name(Exchange e) {
    static constexpr const char* names[] = {"SessionStart", "Apply", "Clock",       "PortMonitor",
                                            "TestCall",     "Dump",  "DebugDialog", "Closing"};
    return names[static_cast<int>(e)];
}

const char* Name(Fault f) {
    static constexpr const char* names[] = {
        "Silence",     "Error",        "Garbage",   "Nul",         "NulInside",
        "SplitChunks", "TailHeldBack", "LongReply", "LineDropped", "DelayedReply"};
    return names[static_cast<int>(f)];
}

const char* Name(Outcome o) {
    static constexpr const char* names[] = {"Works", "NoResponse", "DeviceError"};
    return names[static_cast<int>(o)];
}

struct Cell {
    Exchange exchange;
    Fault fault;
    Outcome outcome;
};

void PrintTo(const Cell& cell, std::ostream* os) {
    *os << Name(cell.exchange) << " x " << Name(cell.fault) << " -> " << Name(cell.outcome);
}

std::vector<Cell> Cells() {
    std::vector<Cell> cells;
    for (const Row& row : kMatrix) {
        for (std::size_t i = 0; i < std::size(kFaults); ++i)
            cells.push_back({row.exchange, kFaults[i], row.outcomes[i]});
    }
    return cells;
}

const std::string kNoResponse(StringText(IDS_NO_RESPONSE));
const std::string kDeviceError = "Device Error.";

// The messages of the exchange when each of its commands fails with failed. Apply and OK apply
// every page the user has shown: the switch type page always, whose write stops at its first
// failed command and still sends "AT+IZ=0".
std::vector<std::string> FailureMessages(Exchange exchange, const std::string& failed) {
    switch (exchange) {
        case Exchange::Apply:
            return {failed, failed};
        case Exchange::Clock:
            return {failed, failed, failed};  // and "AT+IN=" of the clock page
        case Exchange::Dump:
            return {failed, std::string(StringText(IDS_READ_RAM))};
        case Exchange::DebugDialog: {
            const std::string banked(StringText(IDS_READ_BANKED_RAM));
            return {failed, banked, failed, banked, failed, std::string(StringText(IDS_READ_RAM))};
        }
        case Exchange::Closing:
            return {failed, failed, failed};  // the pages' apply, "ATE1&W"
        default:
            return {failed};
    }
}

// What OK shows on a line that was dropped before: the pages' apply and "ATE1&W" fail.
std::vector<std::string> ClosingOnADroppedLine(Exchange exchange) {
    if (exchange == Exchange::Clock)
        return {kDeviceError, kDeviceError, kDeviceError, kDeviceError};
    return {kDeviceError, kDeviceError, kDeviceError};
}

constexpr const char* kNewNumber = "5550001";
constexpr const char* kPotsNumber = "5551236";

class FaultMatrixTest : public sessiontest::SessionTest,
                        public ::testing::WithParamInterface<Cell> {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        setenv("TZ", "UTC0", 1);
        tzset();
        descriptorsAtStart = vxtest::OpenDescriptors();
    }
    void TearDown() override {
        SessionTest::TearDown();
        EXPECT_EQ(vxtest::OpenDescriptors(), descriptorsAtStart)
            << "a descriptor outlived the session";
    }

    void faultOn() {
        sim::Faults& faults = modem->faults();
        switch (GetParam().fault) {
            case Fault::Silence:
                faults.silent = true;
                break;
            case Fault::Error:
                faults.errorCommands = {"+", "&", "!", "I", "E", "D", "H", "Z"};
                break;
            case Fault::Garbage:
                faults.garbageBytes = 24;
                break;
            case Fault::Nul:
                faults.nulBytes = 24;
                break;
            case Fault::NulInside:
                faults.nulInside = true;
                break;
            case Fault::SplitChunks:
                faults.chunkSize = 2;
                faults.chunkGapMs = 1;
                break;
            case Fault::TailHeldBack:
                faults.tailBytes = 2;
                faults.tailDelayMs = 50;
                break;
            case Fault::LongReply:
                faults.longReply = true;
                break;
            case Fault::LineDropped:
                if (modem->isOpen())
                    modem->dropLine();
                else
                    faults.dropAfterCommands = 1;
                break;
            case Fault::DelayedReply:
                faults.replyDelayMs = 3000;
                break;
        }
    }
    void faultOff() { modem->faults() = sim::Faults{}; }

    // The messages of the exchange itself, in order.
    std::vector<std::string> exchangeMessages() const {
        const Cell& cell = GetParam();
        if (cell.outcome == Outcome::Works) return {};
        return FailureMessages(cell.exchange,
                               cell.outcome == Outcome::NoResponse ? kNoResponse : kDeviceError);
    }
    // On a dropped line the closing fails as well.
    bool closingFails() const {
        const Cell& cell = GetParam();
        return cell.outcome == Outcome::DeviceError && cell.exchange != Exchange::SessionStart &&
               cell.exchange != Exchange::Closing;
    }
    int expectedResult() const {
        const Cell& cell = GetParam();
        const bool endsSession =
            cell.exchange == Exchange::SessionStart || cell.exchange == Exchange::Closing;
        return cell.outcome == Outcome::Works ||
                       (cell.outcome == Outcome::NoResponse && !endsSession)
                   ? 1
                   : 0;
    }

    // The script of the cell: the user's steps around the exchange, the fault switched on right
    // before it and off once its messages were seen, then the sheet closed with OK.
    void scriptCell();
    void showPage(const char* tab) {
        onSheet([tab](ui::DialogView& sheet) { sheet.selectTab(tab); });
    }
    // The step that starts the exchange: the fault comes on, then the click.
    void faultThenClick(int id) {
        onSheet([this, id](ui::DialogView& sheet) {
            faultOn();
            sheet.click(id);
        });
    }
    // The values the exchange left, checked on the sheet after it.
    void checkWork(ui::DialogView& sheet);

    vxtest::WindowsDirScope windowsDir{"vx-faults"};
    std::vector<std::string> descriptorsAtStart;
    std::vector<std::string> listRows[3];
    std::string testStatus;
};

void FaultMatrixTest::scriptCell() {
    const Cell& cell = GetParam();
    const int messages = static_cast<int>(exchangeMessages().size());
    pickModem();
    switch (cell.exchange) {
        case Exchange::SessionStart:
            faultOn();
            expectMessageBoxes(messages);
            if (cell.outcome != Outcome::Works) return;  // the sheet never shows
            break;
        case Exchange::Apply:
            onSheet([](ui::DialogView& sheet) {
                sheet.clearText(IDC_NUMBER1);
                sheet.type(IDC_NUMBER1, kNewNumber);
            });
            faultThenClick(ID_APPLY_NOW);
            break;
        case Exchange::Clock:
            showPage("Date and Time");
            faultThenClick(ID_APPLY_NOW);
            break;
        case Exchange::PortMonitor:
            onSheet([this](ui::DialogView& sheet) {
                faultOn();
                sheet.selectTab("Port Monitor");
            });
            break;
        case Exchange::TestCall:
            showPage("Diagnostics");
            onSheet([](ui::DialogView& sheet) { sheet.type(IDC_POTS_NUMBER, kPotsNumber); });
            faultThenClick(IDC_RUN);
            break;
        case Exchange::Dump:
            showPage("Diagnostics");
            faultThenClick(IDC_DUMP);
            break;
        case Exchange::DebugDialog:
            showPage("Diagnostics");
            faultThenClick(IDC_ADVANCED);
            break;
        case Exchange::Closing:
            faultThenClick(IDOK);
            expectMessageBoxes(messages);
            return;
    }
    if (cell.exchange != Exchange::SessionStart) expectMessageBoxes(messages);
    if (cell.exchange == Exchange::DebugDialog) {
        user.onDialog(IDD_DBGINFO, [this](ui::DialogView& dialog) {
            listRows[0] = dialog.listRows(IDC_LINE1_LIST);
            listRows[1] = dialog.listRows(IDC_LINE2_LIST);
            listRows[2] = dialog.listRows(IDC_FLAGS_LIST);
            dialog.click(IDOK);
        });
    }
    onSheet([this](ui::DialogView& sheet) {
        faultOff();
        if (GetParam().outcome == Outcome::Works) {
            checkWork(sheet);
        } else if (GetParam().exchange == Exchange::Apply) {
            EXPECT_EQ(modem->device().activeProfile().number(4), sim::Profile{}.number(4))
                << "the failed write went through";
        }
        if (GetParam().exchange == Exchange::TestCall) testStatus = sheet.text(IDC_TEST_STATUS);
        sheet.click(IDOK);
    });
    if (closingFails())
        expectMessageBoxes(static_cast<int>(ClosingOnADroppedLine(cell.exchange).size()));
}

void FaultMatrixTest::checkWork(ui::DialogView& sheet) {
    ASSERT_NE(theSheet, nullptr);
    ASSERT_NE(theLink, nullptr);
    EXPECT_EQ(theLink->baudRate, 115200u) << "an exchange timed out on the way";
    switch (GetParam().exchange) {
        case Exchange::SessionStart:
            EXPECT_EQ(sheet.tabCaptions().size(), 5u);  // the clock probe went through
            EXPECT_EQ(theSheet->switypePage.settings.number1, "5551234");
            EXPECT_EQ(theSheet->switypePage.settings.spid2, "01555123500");
            EXPECT_EQ(theSheet->switypePage.settings.switchIndex, 2);  // NI1
            EXPECT_EQ(theSheet->dateTimePage.timeText, "14:05:00");
            EXPECT_EQ(theSheet->dateTimePage.dayText, "02");
            EXPECT_EQ(theSheet->dateTimePage.monthText, "March");
            EXPECT_FALSE(NoPrimaryLine);
            EXPECT_FALSE(NoSecondaryLine);
            break;
        case Exchange::Apply:
            EXPECT_EQ(modem->device().storedProfile().number(4), kNewNumber);
            break;
        case Exchange::Clock: {
            const std::time_t now = static_cast<std::time_t>(plat::clock().epochMs() / 1000);
            std::tm local{};
            localtime_r(&now, &local);
            const sim::ClockSetting set = modem->device().clock();
            EXPECT_EQ(set.month, local.tm_mon + 1);
            EXPECT_EQ(set.day, local.tm_mday);
            EXPECT_EQ(set.hour * 60 + set.minute, local.tm_hour * 60 + local.tm_min);
            EXPECT_EQ(theSheet->dateTimePage.clockApplied, 1);
            break;
        }
        case Exchange::PortMonitor:
            EXPECT_EQ(sheet.text(IDC_LAYER1_STATE), "Active");
            for (const int id : {IDC_LINE1_LAYER2_STATE, IDC_LINE2_LAYER2_STATE}) {
                EXPECT_EQ(sheet.text(id), "Connection Establish") << id;
            }
            for (const int id : {IDC_LINE1_LAYER3_STATE, IDC_LINE2_LAYER3_STATE}) {
                EXPECT_EQ(sheet.text(id), "EPID received") << id;
            }
            break;
        default:
            break;  // checked after the session (TestCall, Dump, DebugDialog) or by its result
    }
}

TEST_P(FaultMatrixTest, EndsInTheOutcomeOfItsCell) {
    // Warm, the lines up before the exchange; it follows the host's speed, so a fall-back leaves
    // it reachable.
    startModem(sim::DeviceConfig{});
    scriptCell();

    EXPECT_EQ(IsdnDllEntry(host), expectedResult());

    std::vector<std::string> shown;
    for (const vxtest::ShownBox& box : boxes) shown.push_back(box.text);
    std::vector<std::string> expected = exchangeMessages();
    if (closingFails()) {
        const std::vector<std::string> closing = ClosingOnADroppedLine(GetParam().exchange);
        expected.insert(expected.end(), closing.begin(), closing.end());
    }
    EXPECT_EQ(shown, expected);

    const bool works = GetParam().outcome == Outcome::Works;
    switch (GetParam().exchange) {
        case Exchange::TestCall:
            EXPECT_EQ(testStatus, works ? "Test Pass." : "Test Fail.");
            break;
        case Exchange::Dump: {
            const std::filesystem::path file = windowsDir.path() / "LINKDIAG.TXT";
            ASSERT_EQ(std::filesystem::exists(file), works);
            if (works) {
                const std::string text = vxtest::fileText(file);
                EXPECT_NE(text.find("\nQStack Variables Memory:"), std::string::npos);
                EXPECT_NE(text.find("\r\nLine 2 Info:\r\nLine SPID:\t"), std::string::npos);
            }
            break;
        }
        case Exchange::DebugDialog:
            EXPECT_EQ(listRows[0].size(), works ? 15u : 0u);
            EXPECT_EQ(listRows[1].size(), works ? 15u : 0u);
            EXPECT_EQ(listRows[2].size(), works ? 4u : 0u);
            if (works) {
                EXPECT_EQ(listRows[1][0].rfind("Line SPID:\t", 0), 0u);
            }
            break;
        case Exchange::Closing:
            EXPECT_EQ(modem->device().activeProfile().echo, works) << "the closing's \"ATE1&W\"";
            break;
        default:
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, FaultMatrixTest, ::testing::ValuesIn(Cells()),
                         [](const ::testing::TestParamInfo<Cell>& cell) {
                             return std::string(Name(cell.param.exchange)) + "_" +
                                    Name(cell.param.fault);
                         });

}  // namespace
}  // namespace faulttest
