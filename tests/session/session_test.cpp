// The session from the host's call to its return, against the simulated modem in virtual time.
#include "session/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link/modem_link.h"
#include "platform/sys/serial.h"
#include "platform/ui/message_queue.h"
#include "res/resource_ids.h"
#include "res/string_table.h"
#include "session/my_sheet.h"
#include "session/session_timers.h"
#include "sim/status_memory.h"
#include "tests/link/scripted_modem.h"
#include "tests/session/session_fixture.h"
#include "tests/support/refused_writes.h"

namespace sessiontest {
namespace {

const std::vector<std::string> kFiveTabs{"Switch Type and Numbers", "Port Monitor", "Date and Time",
                                         "Diagnostics", "About"};
const std::vector<std::string> kFourTabs{"Switch Type and Numbers", "Port Monitor", "Diagnostics",
                                         "About"};

TEST_F(SessionTest, NoModemInstalledShowsMessage6AndOpensNothing) {
    startModem();
    // Empties the registry but leaves the modem attached, so the empty transcript at the end shows
    // that a device which was there heard nothing.
    registry.install({});
    expectMessageBoxes(1);

    EXPECT_EQ(IsdnDllEntry(host), 0);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, StringText(IDS_NO_MODEM));
    EXPECT_EQ(boxes[0].icon, IDI_EXCLAMATION);
    EXPECT_TRUE(modem->transcript().entries().empty());
}

TEST_F(SessionTest, CancelledSelectionOpensNoPortAndSendsNothing) {
    startModem();
    user.onDialog(IDD_SELMODEM, [](ui::DialogView& dialog) { dialog.click(IDCANCEL); });

    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(modem->transcript().entries().empty());
}

// Three ways in which the picked port cannot be opened. In each the session shows one box, returns
// 0 and leaves no link behind.
TEST_F(SessionTest, UnusablePortEndsTheSessionWithItsMessage) {
    struct Case {
        const char* what;
        const char* attachedTo;
        bool holdPort;
        std::string text;
        int icon;
    };
    // The last name has 15 characters, more than the 11 an entry can hold, so the entry's port is
    // empty and the session ends as it does for a port that does not exist.
    const Case cases[] = {
        {"held by another program", kSimPort, true,
         std::string(StringText(IDS_DEVICE_ALREADY_OPEN)), IDI_EXCLAMATION},
        {"no such port", "VXNONE", false, "Device Error.", IDI_HAND},
        {"name longer than the field", "VXSIMVXSIMVXSIM", false, "Device Error.", IDI_HAND},
    };
    startModem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        registry.install({{"0000", "Veltrix Server Modem", c.attachedTo}});
        // Declared outside the if so that the port stays held during the session, and inside the
        // loop so that it is free again for the next case.
        std::unique_ptr<plat::SerialPort> holder;
        if (c.holdPort) {
            ASSERT_EQ(plat::openSerialPort(kSimPort, holder), 0u);
        }
        boxes.clear();
        pickModem();
        expectMessageBoxes(1);

        EXPECT_EQ(IsdnDllEntry(host), 0);

        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].icon, c.icon);
        EXPECT_EQ(theLink, nullptr);
    }
    // Covers all three rounds: not even the round whose port exists got as far as the first
    // command.
    EXPECT_TRUE(commandsSent().empty());
}

TEST_F(SessionTest, DeviceWithoutIsdnCommandsEndsAfterMessage5) {
    startModem();
    // Makes the modem answer the switch type query with an error, which is how the session
    // recognises a device without ISDN commands.
    modem->faults().errorCommands = {"+ISW"};
    pickModem();
    expectMessageBoxes(1);

    EXPECT_EQ(IsdnDllEntry(host), 0);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, StringText(IDS_NO_RESPONSE));
    // The query is sent three times before the session gives up, and no closing "ATE1" follows.
    EXPECT_EQ(commandsSent(),
              (std::vector<std::string>{"ATE0Q0V1", "AT+ISW?", "AT+ISW?", "AT+ISW?"}));
}

// A write the modem refuses during the page's apply on OK: reported, the rest of the record not
// written, "AT+IZ=0" still sent, and the closing "ATE1&W" stores what was taken with the echo
// on, as veltrix-ctl's set leaves it too (tests/support/refused_writes.h).
TEST_F(SessionTest, ARefusedWriteOnOkLeavesTheModemAsSetDoes) {
    for (const vxtest::RefusedWrite& c : vxtest::kRefusedWrites) {
        SCOPED_TRACE(c.refused);
        boxes.clear();
        // Each round needs a modem of its own, since the writes of the round before have changed
        // its stored profile.
        startModem();
        modem->faults().errorCommands = {c.refused};
        pickModem();
        onSheet([](ui::DialogView& sheet) {
            sheet.clearText(IDC_SPID1);
            sheet.type(IDC_SPID1, "0155512341");
            sheet.click(IDOK);
        });
        expectMessageBoxes(1);

        // The result follows the closing command, not the refused write: the session returns 1 if
        // "ATE1&W" was stored, even though a box was shown.
        EXPECT_EQ(IsdnDllEntry(host), c.closingStored ? 1 : 0);

        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, StringText(IDS_NO_RESPONSE));
        const std::vector<std::string> sent = commandsSent();
        // Skips the queries of the start, so that only the writes are compared. If the first write
        // was never sent, the range is empty and the comparison fails.
        const auto from = std::find(sent.begin(), sent.end(), vxtest::kWritesBeforeSpid1.front());
        std::vector<std::string> want = vxtest::kWritesBeforeSpid1;
        want.insert(want.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(std::vector<std::string>(from, sent.end()), want);
        // Element 1 is the first SPID, the field edited above; element 0 is the first number.
        EXPECT_EQ(modem->device().storedProfile().numbers[1], c.storedSpid1);
        EXPECT_EQ(modem->device().storedProfile().echo, c.storedEcho);
        modem.reset();
    }
}

// A device that knows no clock commands and follows the host's speed, as a real one does.
std::vector<linktest::Chunk> ClocklessModem(const std::string& line, std::uint32_t) {
    // The hour query is the one the session probes with; the error tells it that there is no
    // clock.
    if (line == "AT+IH?" || line == "AT+IN?" || line == "AT+ID?" || line == "AT+IM?") {
        return {{2, "\r\nERROR\r\n"}};
    }
    // Carries all five values the session looks for, the four numbers and the ISW tag. Without the
    // tag the session would end with a message and no sheet.
    if (line == "AT&V") {
        return {
            {2, "\r\n&Z4=5551234 &Z5=01555123400 &Z6=5551235 &Z7=01555123500 ISW=4\r\n\r\nOK\r\n"}};
    }
    if (line == "AT!00E2") {
        return {{2, "\r\n00E2: 00 00 00 00 00 00 00 00  ........\r\n\r\nOK\r\n"}};
    }
    // Everything else succeeds with a bare OK, including "AT+ISW?", so the device passes as one
    // with ISDN commands.
    return {{2, "\r\nOK\r\n"}};
}

TEST_F(SessionTest, ModemWithoutClockGetsFourTabsAndTheRestAt19200) {
    // Replaces the simulated modem, so the fixture's modem stays null and commandsSent() cannot be
    // used here; the lines come from device.heard(). Being local, the device is gone before
    // TearDown runs.
    linktest::ScriptedModem device(clock, "VXSCRIPT");
    device.setRule(ClocklessModem);
    registry.install({{"0000", "Veltrix Server Modem", "VXSCRIPT"}});
    pickModem();
    expectMessageBoxes(1);
    std::vector<std::string> tabs;
    // Starts as true, the wrong answer, so that the check below also fails if the sheet step never
    // ran.
    bool clockTimerRan = true;
    onSheet([&](ui::DialogView& sheet) {
        tabs = sheet.tabCaptions();
        // Tried while the sheet is open, the time at which a clock timer would be running.
        // KillTimer returns FALSE if there is none.
        clockTimerRan = ::KillTimer(host, IDT_CLOCK) != FALSE;
        sheet.click(IDOK);
    });

    EXPECT_EQ(IsdnDllEntry(host), 1);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, StringText(IDS_NO_RESPONSE));
    EXPECT_EQ(tabs, kFourTabs);
    EXPECT_FALSE(clockTimerRan);
    std::vector<std::string> lines;
    for (const linktest::HeardLine& heard : device.heard()) {
        lines.push_back(heard.line);
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "AT+IH?"), 3);  // the probe, at three speeds
    // Once the probe has failed, the other clock values are not asked for at all.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "AT+IN?"), 0);
    // Everything after the probe went at the speed its fall-back left.
    const auto settings = std::find(lines.begin(), lines.end(), "AT&V");
    // The iterator is used to compute a position below, so the test must stop here if the command
    // was never sent.
    ASSERT_NE(settings, lines.end());
    // lines was filled from heard() one for one, so a position in one is the same position in the
    // other. The loop runs from "AT&V" to the last command of the session.
    for (auto it = device.heard().begin() + (settings - lines.begin()); it != device.heard().end();
         ++it) {
        EXPECT_EQ(it->speed, 19200u) << it->line;
    }
    EXPECT_EQ(lines.back(), "ATE1&W");
}

TEST_F(SessionTest, ModemWithClockShowsItsClockOnTheFifthTab) {
    startModem();  // its clock set from the virtual calendar: 2 March, 14:05
    pickModem();
    std::vector<std::string> tabs;
    std::string activeTab;
    // Two steps, because the first only changes the tab; the second reads the fields once the
    // clock page is in front.
    onSheet([&](ui::DialogView& sheet) {
        tabs = sheet.tabCaptions();
        activeTab = sheet.activeTabCaption();
        sheet.selectTab("Date and Time");
    });
    std::string time, day, month;
    onSheet([&](ui::DialogView& sheet) {
        time = sheet.text(IDC_TIME);
        day = sheet.text(IDC_DAY);
        month = sheet.text(IDC_MONTH);
        sheet.click(IDOK);
    });

    EXPECT_EQ(IsdnDllEntry(host), 1);

    EXPECT_EQ(tabs, kFiveTabs);
    EXPECT_EQ(activeTab, "Switch Type and Numbers");
    EXPECT_EQ(time, "14:05:00");
    EXPECT_EQ(day, "02");
    EXPECT_EQ(month, "March");
    const std::vector<std::string> sent = commandsSent();
    // "AT+IH?" appears twice: first as the probe for a clock, before the settings are read, and
    // then with the other three queries to fetch the values shown on the page.
    const std::vector<std::string> start{"ATE0Q0V1", "AT+ISW?", "AT+IH?", "AT&V",   "AT+IH?",
                                         "AT+IN?",   "AT+ID?",  "AT+IM?", "AT!00E2"};
    // Guards the range built below, which would otherwise run past the end of a shorter list.
    ASSERT_GT(sent.size(), start.size());
    EXPECT_EQ(
        std::vector<std::string>(sent.begin(), sent.begin() + static_cast<long>(start.size())),
        start);
    EXPECT_EQ(sent.back(), "ATE1&W");
}

// The flag bytes as the device lists them, frozen so that they stay what the test wrote.
class StatusFlagsSessionTest : public SessionTest {
protected:
    // Call it before each session: it starts a new modem, stops the device from updating its
    // status and writes four bytes at flagsAddress, of which the test chooses the last two.
    void startWithFlags(std::uint8_t flag2, std::uint8_t flag3) {
        startModem();
        modem->device().freezeStatus(true);
        const std::uint8_t flags[] = {0x00, 0x00, flag2, flag3};
        modem->device().memory().write(sim::flagsAddress, 0, flags);
    }
};

TEST_F(StatusFlagsSessionTest, OkSendsTheLinkDiagnosticsCommandOnlyWhenTheBoxIsTicked) {
    struct Case {
        const char* what;
        std::uint8_t flag3;
        bool untick;
        bool shownTicked;
        bool sendsT9;
    };
    // Bit 0x04 of the fourth flag byte decides the box. 0x0B is binary 1011 and has it clear
    // although the bits around it are set; 0x0C is 1100 and has it set.
    const Case cases[] = {
        {"modem has link diagnostics on", 0x04, false, true, true},
        {"modem has them off", 0x0B, false, false, false},
        {"user clears the box", 0x0C, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startWithFlags(0x00, c.flag3);
        pickModem();
        onSheet([](ui::DialogView& sheet) { sheet.selectTab("Diagnostics"); });
        // Starts as the opposite of what is expected, so a step that never ran cannot pass.
        bool ticked = !c.shownTicked;
        onSheet([&](ui::DialogView& sheet) {
            ticked = sheet.checked(IDC_LINK_DIAGNOSTICS);
            if (c.untick) {
                sheet.click(IDC_LINK_DIAGNOSTICS);
            }
            sheet.click(IDOK);
        });

        EXPECT_EQ(IsdnDllEntry(host), 1);

        EXPECT_EQ(ticked, c.shownTicked);
        const std::vector<std::string> sent = commandsSent();
        // The diagnostics command goes out after the closing "ATE1&W", so it is the very last line
        // when the box is ticked. Otherwise the closing command is.
        std::vector<std::string> tail{"ATE1&W"};
        if (c.sendsT9) {
            tail.push_back("AT&T9");
        }
        ASSERT_GE(sent.size(), tail.size());
        EXPECT_EQ(std::vector<std::string>(sent.end() - static_cast<long>(tail.size()), sent.end()),
                  tail);
        // The tail alone would miss a command sent earlier in the session.
        EXPECT_EQ(count("AT&T9"), c.sendsT9 ? 1 : 0);
        modem.reset();
    }
}

TEST_F(StatusFlagsSessionTest, MissingSecondaryLineReadsDisabledOnThePortMonitor) {
    startWithFlags(0x40, 0x00);  // high digit 4: no secondary line
    pickModem();
    onSheet([](ui::DialogView& sheet) { sheet.selectTab("Port Monitor"); });
    // Part of the script, not a wait at this point: the five seconds of virtual time pass between
    // the two sheet steps, after the session has started.
    user.pause(5000);  // the device started cold: line 1 comes up while the page polls
    std::string line1, line2;
    onSheet([&](ui::DialogView& sheet) {
        line1 = sheet.text(IDC_LINE1_LAYER2_STATE);
        line2 = sheet.text(IDC_LINE2_LAYER2_STATE);
        sheet.click(IDCANCEL);
    });

    // Cancel gives 0, and so do the sessions that fail; only a session closed with OK and stored
    // gives 1.
    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_EQ(line1, "Connection Establish");
    EXPECT_EQ(line2, "Disabled");
}

TEST_F(SessionTest, CancelAfterApplyRestoresEchoAndReturns0) {
    startModem();
    pickModem();
    onSheet([](ui::DialogView& sheet) {
        sheet.clearText(IDC_NUMBER1);
        sheet.type(IDC_NUMBER1, "5550100");
    });
    onSheet([](ui::DialogView& sheet) { sheet.click(ID_APPLY_NOW); });
    closeSheet(IDCANCEL);

    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_EQ(count("AT&Z4=5550100"), 1);
    // Cancel ends with "ATE1" alone, which turns the echo back on without storing anything.
    EXPECT_EQ(commandsSent().back(), "ATE1");
    EXPECT_EQ(count("ATE1&W"), 0);
    // The number is in the stored profile although "ATE1&W" was never sent: Apply has stored it
    // already, and Cancel does not take it back.
    EXPECT_EQ(modem->device().storedProfile().numbers[0], "5550100");
}

TEST_F(SessionTest, SettingsReplyWithoutATagShowsMessage3AndNoSheet) {
    linktest::ScriptedModem device(clock, "VXSCRIPT");
    device.setRule([](const std::string& line, std::uint32_t) {
        // The same kind of reply as ClocklessModem's, but without "ISW=". The four numbers alone
        // are not enough for the session to build a sheet.
        if (line == "AT&V") {
            return std::vector<linktest::Chunk>{
                {2, "\r\n&Z4=1234 &Z5=22 &Z6=5678 &Z7=33\r\n\r\nOK\r\n"}};
        }
        return std::vector<linktest::Chunk>{{2, "\r\nOK\r\n"}};
    });
    registry.install({{"0000", "Veltrix Server Modem", "VXSCRIPT"}});
    pickModem();
    expectMessageBoxes(1);

    EXPECT_EQ(IsdnDllEntry(host), 0);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, StringText(IDS_BAD_RESPONSE));
    ASSERT_FALSE(device.heard().empty());
    // The session stops at the bad reply: no memory display, no closing "ATE1", but the port is
    // closed.
    EXPECT_EQ(device.heard().back().line, "AT&V");
    EXPECT_FALSE(device.isOpen());
}

TEST_F(SessionTest, SecondCallInTheSameModuleRunsAFreshSession) {
    // One modem serves both calls, so its transcript covers the two sessions together.
    startModem();
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        pickModem();
        closeSheet(IDOK);
        EXPECT_EQ(IsdnDllEntry(host), 1);
        // The link must be gone after each call, since the next one opens a new link on the same
        // port.
        EXPECT_EQ(theLink, nullptr);
    }
    // Two of each: the second call goes through the whole start and the whole end again and reuses
    // nothing from the first.
    EXPECT_EQ(count("ATE0Q0V1"), 2);
    EXPECT_EQ(count("ATE1&W"), 2);
}

}  // namespace
}  // namespace sessiontest
