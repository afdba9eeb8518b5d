// The session as a person uses it: typing at a person's pace while the timers run, Apply from
// every page, OK on settings nobody touched, and the session's start and end as the device sees
// them, against the simulated modem in virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "link/modem_link.h"
#include "platform/ui/backend.h"
#include "platform/ui/end_request.h"
#include "platform/ui/headless_backend.h"
#include "platform/ui/modal_loop.h"
#include "res/resource_ids.h"
#include "session/my_sheet.h"
#include "session/session.h"
#include "sim/profile.h"
#include "tests/link/scripted_modem.h"
#include "tests/session/session_fixture.h"
#include "tests/support/end_when_received.h"
#include "tests/support/temp_dir.h"

namespace sessiontest {
namespace {

constexpr std::uint64_t kKeyIntervalMs = 300;  // a person's pace, slower than neither timer

// The tab strip of the sheet with a clock, and what a person looks at after Apply on each page.
struct ApplyCase {
    const char* tab;
    bool applyStaysEnabled;  // the page claims Apply while in front
    bool keepsPolling;       // the port monitor: a line still coming up
};

void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.tab; }

class ApplyFromEveryPageTest : public SessionTest,
                               public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ApplyFromEveryPageTest, ThePageInFrontGoesOnAsBefore) {
    const ApplyCase& c = GetParam();
    sim::DeviceConfig config;
    config.network =
        false;  // layer 1 never comes up: the port monitor polls for as long as it shows
    startModem(config);
    pickModem();
    // A change on the first page, so that Apply is there on every page.
    user.typeAtPace(kSheetCaption, IDC_NUMBER1, "7", kKeyIntervalMs);
    onSheet([&](ui::DialogView& sheet) { sheet.selectTab(c.tab); });
    int pollsBeforeApply = 0;
    onSheet([&](ui::DialogView& sheet) {
        EXPECT_TRUE(sheet.applyEnabled());
        pollsBeforeApply = count("ATI14");
        sheet.click(ID_APPLY_NOW);
    });
    int pollsAfterApply = 0;
    onSheet([&](ui::DialogView&) { pollsAfterApply = count("ATI14"); });
    user.pause(3000);
    std::string tabAfter;
    bool applyAfter = false;
    int pollsLater = 0;
    onSheet([&](ui::DialogView& sheet) {
        tabAfter = sheet.activeTabCaption();
        applyAfter = sheet.applyEnabled();
        pollsLater = count("ATI14");
        sheet.click(IDCANCEL);
    });

    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_EQ(tabAfter, c.tab);
    EXPECT_EQ(applyAfter, c.applyStaysEnabled);
    EXPECT_EQ(count("AT&Z4=55512347"), 1) << "the apply wrote the change";
    if (c.keepsPolling) {
        EXPECT_GT(pollsBeforeApply, 0);
        EXPECT_GE(pollsLater - pollsAfterApply, 5) << "the half-second polls stopped after Apply";
    } else {
        EXPECT_EQ(pollsLater, pollsBeforeApply) << "polled while another page was in front";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ApplyFromEveryPageTest,
                         ::testing::Values(ApplyCase{"Switch Type and Numbers", false, false},
                                           ApplyCase{"Port Monitor", false, true},
                                           ApplyCase{"Date and Time", true, false},
                                           ApplyCase{"Diagnostics", false, false},
                                           ApplyCase{"About", false, false}));

// What a person sees of the sheet after Apply or OK was refused for the SPID 1 they emptied.
struct AfterRefusal {
    std::string tab;
    bool applyEnabled = false;
    int focus = 0;

    static AfterRefusal seen(const ui::DialogView& sheet) {
        return {sheet.activeTabCaption(), sheet.applyEnabled(), GetDlgCtrlID(GetFocus())};
    }
    void expectAtTheEmptySpid() const {
        EXPECT_EQ(tab, "Switch Type and Numbers");
        EXPECT_TRUE(applyEnabled) << "Apply went dim with the changes unapplied";
        EXPECT_EQ(focus, IDC_SPID1) << "the focus is not in the field at fault";
    }
};

// Apply refused from any page (SPID 1 emptied under a type that needs it): the message once, the
// first page in front with Apply still enabled and the focus in SPID 1; a SPID typed there
// straight away, and Apply is accepted.
TEST_P(ApplyFromEveryPageTest, ARefusedApplyLeavesTheFocusInTheFieldAtFaultAndApplyEnabled) {
    const ApplyCase& c = GetParam();
    startModem();
    pickModem();
    onSheet([](ui::DialogView& sheet) { sheet.clearText(IDC_SPID1); });
    onSheet([&](ui::DialogView& sheet) { sheet.selectTab(c.tab); });
    onSheet([](ui::DialogView& sheet) { sheet.alt('a'); });
    std::string message;
    user.onMessageBox([&](ui::DialogView& box) {
        message = box.messageText();
        box.enter();
    });
    AfterRefusal after;
    onSheet([&](ui::DialogView& sheet) {
        after = AfterRefusal::seen(sheet);
        sheet.typeHere("01555123400");
    });
    onSheet([](ui::DialogView& sheet) { sheet.alt('a'); });
    bool applyAccepted = true;
    onSheet([&](ui::DialogView& sheet) {
        applyAccepted = !sheet.applyEnabled();
        sheet.click(IDCANCEL);
    });

    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_EQ(message, " SPIDs are mandatory in NI-1, ATT, NT multipoint protocol switch type. ");
    after.expectAtTheEmptySpid();
    EXPECT_EQ(count("AT&Z5=01555123400"), 1) << "the SPID typed after the refusal was applied";
    EXPECT_TRUE(applyAccepted);
}

// OK refused the same way keeps the sheet open on the page at fault; OK after the SPID is typed
// closes it and stores the settings.
TEST_F(SessionTest, ARefusedOkLeavesTheFocusInTheFieldAtFaultAndOkThenCloses) {
    startModem();
    pickModem();
    onSheet([](ui::DialogView& sheet) { sheet.clearText(IDC_SPID1); });
    onSheet([](ui::DialogView& sheet) { sheet.selectTab("Diagnostics"); });
    onSheet([](ui::DialogView& sheet) { sheet.click(IDOK); });
    user.onMessageBox([](ui::DialogView& box) { box.enter(); });
    AfterRefusal after;
    onSheet([&](ui::DialogView& sheet) {
        after = AfterRefusal::seen(sheet);
        sheet.typeHere("01555123400");
        sheet.enter();
    });

    EXPECT_EQ(IsdnDllEntry(host), 1);

    after.expectAtTheEmptySpid();
    EXPECT_EQ(count("AT&Z5=01555123400"), 1);
}

// Once the clock has been set the page follows the computer's clock every second; keys typed
// meanwhile, on any page, go where the caret is, and nothing turns modified on its own.
TEST_F(SessionTest, TypingAtAPersonsPaceWhileTheClockTicksKeepsEveryKeyInPlace) {
    sim::DeviceConfig config;
    config.potsNumber = "5551000";
    startModem(config);
    pickModem();
    onSheet([](ui::DialogView& sheet) { sheet.selectTab("Date and Time"); });
    onSheet([](ui::DialogView& sheet) { sheet.click(ID_APPLY_NOW); });
    onSheet([](ui::DialogView& sheet) { sheet.selectTab("Diagnostics"); });
    user.typeAtPace(kSheetCaption, IDC_POTS_NUMBER, "5551000", kKeyIntervalMs);
    std::string typed;
    onSheet([&](ui::DialogView& sheet) {
        typed = sheet.text(IDC_POTS_NUMBER);
        sheet.click(IDC_RUN);
    });
    std::string testStatus;
    onSheet([&](ui::DialogView& sheet) {
        testStatus = sheet.text(IDC_TEST_STATUS);
        sheet.selectTab("Switch Type and Numbers");
    });
    user.pause(2500);
    bool modifiedByTicks = true;
    std::string number1Before;
    onSheet([&](ui::DialogView& sheet) {
        modifiedByTicks = sheet.applyEnabled();
        number1Before = sheet.text(IDC_NUMBER1);
    });
    user.typeAtPace(kSheetCaption, IDC_NUMBER1, "77", 700);
    std::string number1After;
    std::string timeShown;
    onSheet([&](ui::DialogView& sheet) {
        number1After = sheet.text(IDC_NUMBER1);
        sheet.click(IDCANCEL);
    });

    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_EQ(typed, "5551000");
    EXPECT_EQ(count("ATD5551000"), 1);
    EXPECT_EQ(testStatus, "Test Pass.");
    EXPECT_FALSE(modifiedByTicks) << "the Switch Type page turned modified with no input";
    EXPECT_EQ(number1After, number1Before + "77");
}

// The clock shows every second once it has been set: it is refreshed once a second.
TEST_F(SessionTest, TheClockShowsEverySecondOnceSet) {
    startModem();
    pickModem();
    onSheet([](ui::DialogView& sheet) { sheet.selectTab("Date and Time"); });
    onSheet([](ui::DialogView& sheet) { sheet.click(ID_APPLY_NOW); });
    std::vector<std::string> shown;
    std::vector<std::string> expected;
    for (int second = 0; second < 5; ++second) {
        user.pause(1000);
        onSheet([&](ui::DialogView& sheet) {
            shown.push_back(sheet.text(IDC_TIME));
            const plat::LocalTime now = plat::localTime(clock.epochSeconds());
            expected.push_back(plat::formatTime("%H:%M:%S", now));
        });
    }
    closeSheet(IDCANCEL);

    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_EQ(shown, expected);
}

// Polling runs twice a second while the page is in front, and not at all once it is left.
TEST_F(SessionTest, PortMonitorPollsTwiceASecondOnlyWhileInFront) {
    sim::DeviceConfig config;
    config.network = false;
    startModem(config);
    pickModem();
    onSheet([](ui::DialogView& sheet) { sheet.selectTab("Port Monitor"); });
    int atStart = 0;
    onSheet([&](ui::DialogView&) { atStart = count("ATI14"); });
    user.pause(5000);
    int afterFiveSeconds = 0;
    onSheet([&](ui::DialogView& sheet) {
        afterFiveSeconds = count("ATI14");
        sheet.selectTab("About");
    });
    user.pause(3000);
    int whileAway = 0;
    onSheet([&](ui::DialogView& sheet) {
        whileAway = count("ATI14");
        sheet.click(IDCANCEL);
    });

    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_EQ(afterFiveSeconds - atStart, 10);
    EXPECT_EQ(whileAway, afterFiveSeconds);
}

// A poll that fails shows its message; the ticks that come while it is open send nothing.
TEST_F(SessionTest, TicksWhileAPollsFailureIsShownSendNoSecondPoll) {
    startModem();
    modem->faults().errorCommands = {"I14"};
    pickModem();
    onSheet([](ui::DialogView& sheet) { sheet.selectTab("Port Monitor"); });
    // A second poll would open its own box inside this one, and so on for ever: stop it there.
    user.onMessageBox([this](ui::DialogView&) {
        clock.schedule(clock.monotonicMs() + 1000, [this] {
            if (count("ATI14") <= 3) return;
            ADD_FAILURE() << "a tick started a second poll while the first one's failure was shown";
            ui::abortModalLoops(IDABORT);
        });
    });
    user.pause(3000);  // six ticks while the box is open
    int pollsWhileOpen = 0;
    user.onMessageBox([&](ui::DialogView& box) {
        pollsWhileOpen = count("ATI14");
        box.enter();
    });
    closeSheet(IDCANCEL);  // the device answers at every speed: "ATE1" gets through at 19200

    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_EQ(pollsWhileOpen, 3);  // the one poll, at three speeds
}

// The sheet is gone while its closing "ATE1" fails; the clock's ticks in that message box
// leave the pages' fields alone, since no page has controls any more.
TEST_F(SessionTest, ClockTicksAfterTheSheetClosedLeaveThePagesFieldsAlone) {
    startModem();
    pickModem();
    onSheet([](ui::DialogView& sheet) { sheet.selectTab("Date and Time"); });
    onSheet([](ui::DialogView& sheet) { sheet.click(ID_APPLY_NOW); });
    onSheet([](ui::DialogView& sheet) { sheet.selectTab("Switch Type and Numbers"); });
    onSheet([this](ui::DialogView& sheet) {
        modem->faults().silent = true;
        sheet.click(IDCANCEL);
    });
    user.pause(3000);
    std::string number1;
    std::string timeText;
    user.onMessageBox([&](ui::DialogView& box) {
        number1 = theSheet->switypePage.settings.number1;
        timeText = theSheet->dateTimePage.timeText;
        box.enter();
    });

    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_EQ(number1, "5551234");
    EXPECT_EQ(timeText, plat::formatTime("%H:%M:%S", plat::localTime(clock.epochSeconds())));
}

// The device's profile as a state file, so that a session starts with exactly these values.
class StoredProfileTest : public SessionTest {
protected:
    void startWithProfile(const sim::Profile& profile) {
        std::ofstream(stateFile_) << profile.encode();
        sim::DeviceConfig config;
        config.stateFile = stateFile_;
        startModem(config);
        ASSERT_EQ(modem->device().storedProfile(), profile) << modem->device().stateError();
    }

private:
    // A folder of its own: parallel runs of the suite must not share the device's state.
    vxtest::TempDir dir_;
    std::string stateFile_ = dir_ / "profile.txt";
};

// Every switch type read and closed with OK untouched: the device ends as it was.
TEST_F(StoredProfileTest, OkOnUntouchedSettingsChangesNothingForEverySwitchType) {
    struct Case {
        int code;
        const char* shown;
    };
    const Case cases[] = {
        {1, "Automatic"},
        {2, "ATT: AT&T ESS 5"},
        {4, "NI1: National ISDN 1"},
        {8, "NTI: Northern Telecom DMS 100"},
        {16, "INS64: NTT (Japan)"},
        {32, "1TR6: Deutsche Telecom"},
        {64, "VN3-VN4: France Telecom"},
        {128, "DSS1: Euro-ISDN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        sim::Profile profile;
        profile.switchType = c.code;
        // Distinct values in every slot, and no SPIDs where the type has none.
        profile.numbers = {"5551234", "01555123400", "5559876", "01555987600"};
        if (!profile.usesSpids()) profile.numbers[1] = profile.numbers[3] = "";
        startWithProfile(profile);
        pickModem();
        std::string type, number1, spid1, number2, spid2;
        onSheet([&](ui::DialogView& sheet) {
            type = sheet.comboText(IDC_SWITCH_TYPE);
            number1 = sheet.text(IDC_NUMBER1);
            number2 = sheet.text(IDC_NUMBER2);
            if (profile.usesSpids()) {
                spid1 = sheet.text(IDC_SPID1);
                spid2 = sheet.text(IDC_SPID2);
            }
            sheet.click(IDOK);
        });

        EXPECT_EQ(IsdnDllEntry(host), 1);

        EXPECT_EQ(type, c.shown);
        EXPECT_EQ(number1, profile.numbers[0]);
        EXPECT_EQ(spid1, profile.numbers[1]);
        EXPECT_EQ(number2, profile.numbers[2]);
        EXPECT_EQ(spid2, profile.numbers[3]);
        EXPECT_EQ(modem->device().storedProfile(), profile);
        EXPECT_EQ(count("AT+ISW=" + std::to_string(c.code)), 1);
        modem.reset();
    }
}

// A signal while OK's write-back waits for the modem: the write-back goes on to its end, and
// the session, ended then, stores the echo back on with the settings, as OK would have.
TEST_F(StoredProfileTest, AnEndDuringOksWriteBackStoresTheSettingsWithTheEchoOn) {
    for (const char* at : {"AT+ISW=4", "AT&W", "AT+IZ=0"}) {
        SCOPED_TRACE(at);
        startWithProfile(sim::Profile{});
        // Slow enough that the signal comes while the command waits for its answer.
        modem->faults().replyDelayMs = 20;
        pickModem();
        onSheet([](ui::DialogView& sheet) {
            sheet.clearText(IDC_NUMBER1);
            sheet.type(IDC_NUMBER1, "5550100");
        });
        onSheet([this, at](ui::DialogView& sheet) {
            vxtest::EndWhenReceived(clock, *modem, at, SIGHUP);
            sheet.click(IDOK);
        });

        EXPECT_EQ(IsdnDllEntry(host), 0);
        EXPECT_EQ(ui::endRequested(), SIGHUP);
        ui::clearEndRequest();

        EXPECT_FALSE(modem->isOpen());
        EXPECT_EQ(modem->device().storedProfile().numbers[0], "5550100");
        EXPECT_TRUE(modem->device().storedProfile().echo);
        modem.reset();
    }
}

// A SPID longer than an edited field may be, read from the modem and then edited while the clock
// ticks: the ticks never validate it; Apply, one action, says so in one box.
TEST_F(StoredProfileTest, ClockTicksNeverValidateAFieldBeingEditedAndApplyOpensOneBox) {
    sim::Profile profile;
    profile.numbers[1] = "015551234001234567";  // 18 digits
    startWithProfile(profile);
    pickModem();
    onSheet([](ui::DialogView& sheet) { sheet.selectTab("Date and Time"); });
    onSheet([](ui::DialogView& sheet) { sheet.click(ID_APPLY_NOW); });
    onSheet([](ui::DialogView& sheet) { sheet.selectTab("Switch Type and Numbers"); });
    onSheet([](ui::DialogView& sheet) {
        sheet.click(IDC_SPID1);
        sheet.press(VK_BACK);
    });
    user.pause(3000);
    std::string edited;
    onSheet([&](ui::DialogView& sheet) {
        edited = sheet.text(IDC_SPID1);
        sheet.click(ID_APPLY_NOW);
    });
    std::string message;
    user.onMessageBox([&](ui::DialogView& box) {
        message = box.messageText();
        box.enter();
    });
    onSheet([](ui::DialogView& sheet) { sheet.click(IDCANCEL); });

    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_EQ(edited, "01555123400123456");
    EXPECT_EQ(message, "This field holds at most 16 characters.");
    EXPECT_EQ(count("AT&Z5=01555123400123456"), 0);
}

// A device that answers everything, its settings with distinct values, and refuses the lines
// the test names.
std::vector<linktest::Chunk> Answer(const std::string& line,
                                    const std::vector<std::string>& refused) {
    if (std::find(refused.begin(), refused.end(), line) != refused.end()) {
        return {{2, "\r\nERROR\r\n"}};
    }
    if (line == "AT&V") {
        return {
            {2, "\r\n&Z4=5551234 &Z5=01555123400 &Z6=5559876 &Z7=01555987600 ISW=4\r\n\r\nOK\r\n"}};
    }
    if (line == "AT!00E2") {
        return {{2, "\r\n00E2: 00 00 00 00 00 00 00 00  ........\r\n\r\nOK\r\n"}};
    }
    if (line.rfind("AT+I", 0) == 0 && line.back() == '?') {
        return {{2, "\r\n07\r\n\r\nOK\r\n"}};
    }
    return {{2, "\r\nOK\r\n"}};
}

class ScriptedDeviceTest : public SessionTest {
protected:
    void startDevice(std::vector<std::string> refused = {}) {
        device.setRule(
            [refused](const std::string& line, std::uint32_t) { return Answer(line, refused); });
        registry.install({{"0000", "Veltrix Server Modem", "VXSCRIPT"}});
    }

    linktest::ScriptedModem device{clock, "VXSCRIPT"};
};

// A closing command the device refuses: OK does not count as a clean end.
TEST_F(ScriptedDeviceTest, ARefusedClosingCommandAfterOkReturns0) {
    struct Case {
        const char* refused;
        bool linkDiagnostics;
    };
    for (const Case c : {Case{"ATE1&W", false}, Case{"AT&T9", true}}) {
        SCOPED_TRACE(c.refused);
        startDevice({c.refused});
        pickModem();
        onSheet([&](ui::DialogView& sheet) { sheet.selectTab("Diagnostics"); });
        onSheet([&](ui::DialogView& sheet) {
            if (c.linkDiagnostics) sheet.click(IDC_LINK_DIAGNOSTICS);
            sheet.click(IDOK);
        });
        expectMessageBoxes(1);

        EXPECT_EQ(IsdnDllEntry(host), 0);

        ASSERT_EQ(boxes.size(), 1u);
        boxes.clear();
    }
}

// Whatever the port's driver was left at, the session talks 115200 bit/s 8N1, waits 5 s for a
// reply and paces its characters 5 ms apart; each value of "AT&V" lands in its own field.
TEST_F(ScriptedDeviceTest, TheSessionStartsFromItsOwnLinkSettingsAndShowsEverySlotInItsField) {
    ModemLink& link = CreateLink();
    link.baudRate = 19200;
    link.byteSize = 7;
    link.parity = 2;
    link.stopBits = 2;
    link.replyTimeout = 30;
    link.paceDelay = 30;
    startDevice();
    pickModem();
    plat::CommState state;
    std::string number1, spid1, number2, spid2;
    onSheet([&](ui::DialogView& sheet) {
        state = device.lineState();
        number1 = sheet.text(IDC_NUMBER1);
        spid1 = sheet.text(IDC_SPID1);
        number2 = sheet.text(IDC_NUMBER2);
        spid2 = sheet.text(IDC_SPID2);
        // From now on nothing answers: the closing command's wait shows the time-out.
        device.setRule(
            [](const std::string&, std::uint32_t) { return std::vector<linktest::Chunk>{}; });
        sheet.click(IDCANCEL);
    });
    expectMessageBoxes(1);

    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_EQ(state.baudRate, 115200u);
    EXPECT_EQ(state.byteSize, 8);
    EXPECT_EQ(state.parity, 0);
    EXPECT_EQ(state.stopBits, 0);
    EXPECT_EQ(number1, "5551234");
    EXPECT_EQ(spid1, "01555123400");
    EXPECT_EQ(number2, "5559876");
    EXPECT_EQ(spid2, "01555987600");
    // The flag bytes' continuation characters went out 5 ms apart; the unanswered "ATE1" waited
    // about 5 s before the speed was lowered.
    const std::vector<linktest::LineWrite>& writes = device.writes();
    const auto flags = std::find_if(writes.begin(), writes.end(), [](const linktest::LineWrite& w) {
        return w.bytes == "AT!00E2\r\n";
    });
    ASSERT_LT(flags + 2, writes.end());
    EXPECT_EQ(flags[1].atMs - flags[0].atMs, 5u);
    EXPECT_EQ(flags[2].atMs - flags[1].atMs, 5u);
    std::vector<std::uint64_t> ate1;
    for (const linktest::HeardLine& heard : device.heard()) {
        if (heard.line == "ATE1") ate1.push_back(heard.atMs);
    }
    ASSERT_GE(ate1.size(), 2u);
    EXPECT_GE(ate1[1] - ate1[0], 5000u);
    EXPECT_LE(ate1[1] - ate1[0], 6500u);
}

}  // namespace
}  // namespace sessiontest

namespace sessiontest {
namespace {

// The program is asked to end (its terminal closed, a kill, Ctrl+C in a long wait): the
// session ends at once, its port closed, with one "ATE1" for the modem's echo.
class EndRequestTest : public ScriptedDeviceTest {
protected:
    void TearDown() override {
        ui::clearEndRequest();
        ScriptedDeviceTest::TearDown();
    }
    std::vector<std::string> linesHeard() const {
        std::vector<std::string> lines;
        for (const linktest::HeardLine& heard : device.heard()) lines.push_back(heard.line);
        return lines;
    }
};

TEST_F(EndRequestTest, WhileTheSheetWaitsForInput) {
    startDevice();
    pickModem();
    onSheet([](ui::DialogView&) { ui::requestEnd(SIGTERM); });

    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(linesHeard().back(), "ATE1");
    EXPECT_EQ(ui::endRequested(), SIGTERM) << "the request stays for the host";
}

// The terminal while the program is busy: Ctrl+C typed at a given time is read when the backend
// is asked to look; the rest is the headless backend's.
class CtrlCTypedAt final : public ui::Backend {
public:
    explicit CtrlCTypedAt(std::uint64_t atMs) : atMs_(atMs) {}
    void windowCreated(HWND hwnd) override { ui::headless().windowCreated(hwnd); }
    void windowDestroyed(HWND hwnd) override { ui::headless().windowDestroyed(hwnd); }
    void windowChanged(HWND hwnd) override { ui::headless().windowChanged(hwnd); }
    void paint(HWND hwnd) override { ui::headless().paint(hwnd); }
    void busyCursorChanged(bool shown) override { ui::headless().busyCursorChanged(shown); }
    void waitForInput(std::uint64_t deadlineMs) override {
        ui::headless().waitForInput(deadlineMs);
    }
    void checkInputWhileBusy() override {
        if (plat::clock().monotonicMs() >= atMs_) ui::requestEnd(SIGINT);
    }

private:
    std::uint64_t atMs_;
};

TEST_F(EndRequestTest, CtrlCTypedWhileTheModemKeepsSilent) {
    registry.install({{"0000", "Veltrix Server Modem", "VXSCRIPT"}});
    device.setRule(
        [](const std::string&, std::uint32_t) { return std::vector<linktest::Chunk>{}; });
    const std::uint64_t typedMs = clock.monotonicMs() + 3000;
    CtrlCTypedAt terminal(typedMs);
    const ui::BackendScope scope(terminal);
    pickModem();

    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(device.isOpen());
    // Read within a fifth of a second: the echo's command follows the CR a quarter second later.
    EXPECT_EQ(linesHeard(), (std::vector<std::string>{"ATE0Q0V1", "ATE1"}));
    EXPECT_LE(device.heard().back().atMs, typedMs + 200 + 250);
    EXPECT_EQ(ui::endRequested(), SIGINT);
}

TEST_F(EndRequestTest, WhileTheModemKeepsSilent) {
    registry.install({{"0000", "Veltrix Server Modem", "VXSCRIPT"}});
    // The device hears the first command and answers nothing; the request comes meanwhile.
    device.setRule(
        [](const std::string&, std::uint32_t) { return std::vector<linktest::Chunk>{}; });
    const std::uint64_t requestMs = clock.monotonicMs() + 3000;
    clock.schedule(requestMs, [] { ui::requestEnd(SIGINT); });
    pickModem();

    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(device.isOpen());
    // Taken within a fifth of a second, with no fall-back to another speed; the echo's command
    // after the CR that would end a dial, its answer awaited half a second at most.
    EXPECT_EQ(linesHeard(), (std::vector<std::string>{"ATE0Q0V1", "ATE1"}));
    EXPECT_LE(device.heard().back().atMs, requestMs + 200 + 250);
    EXPECT_LE(clock.monotonicMs(), requestMs + 1000);
    for (const linktest::HeardLine& heard : device.heard()) EXPECT_EQ(heard.speed, 115200u);
}

}  // namespace
}  // namespace sessiontest
