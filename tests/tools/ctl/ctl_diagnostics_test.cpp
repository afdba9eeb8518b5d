// veltrix-ctl's status, clock, test-call, dump and debug against the simulated modem.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "diag/diagnostic_dump.h"
#include "link/at_exchange.h"
#include "link/link_error.h"
#include "link/modem_link.h"
#include "platform/ui/afx/win_app.h"
#include "platform/ui/end_request.h"
#include "tests/link/scripted_modem.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/ctl/ctl_fixture.h"
#include "tools/veltrix-ctl/ctl_program.h"

namespace ctltest {
namespace {

using Lines_ = std::vector<std::string>;

// Tests that write files get a directory of their own. Members are built in declaration order and
// dir is initialised from temp, so temp has to stay declared first.
class CtlFilesTest : public CtlTest {
protected:
    vxtest::TempDir temp{"vx-ctl"};
    const std::filesystem::path dir = temp.path();
};

// The default device already has Layer 1 and both lines up, so this pins the settled output in
// both forms; the cold-start tests cover the way there.
TEST_F(CtlTest, StatusPrintsThePortMonitorsRowsWithTheirUpStates) {
    const CtlResult text = Ctl({"status"});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out,
              "Command:  status\n"
              "Modem:    VXCTL\n"
              "Layer 1:  Active (up)\n"
              "Line 1:\n"
              "  Layer 2:  Connection Establish (up)\n"
              "  Layer 3:  EPID received (up)\n"
              "  Done:     yes\n"
              "Line 2:\n"
              "  Layer 2:  Connection Establish (up)\n"
              "  Layer 3:  EPID received (up)\n"
              "  Done:     yes\n");
    // The whole session in order: ATE0Q0V1 turns the echo off first and ATE1 gives it back last.
    // CommandsSent returns only what came since its previous call, so it is asked before the JSON
    // run adds its own commands.
    EXPECT_EQ(CommandsSent(), (Lines_{"ATE0Q0V1", "AT+ISW?", "AT&V", "AT!00E2", "ATI14", "ATE1"}));

    const CtlResult json = Ctl({"--json", "status"});
    const nlohmann::ordered_json line = {
        {"layer2", {{"text", "Connection Establish"}, {"up", true}}},
        {"layer3", {{"text", "EPID received"}, {"up", true}}},
        {"done", true}};
    // ordered_json keeps keys in insertion order and compares them in that order, so a moved key
    // fails here just as a changed value does.
    EXPECT_EQ(ParsedJson(json.out),
              nlohmann::ordered_json({{"command", "status"},
                                      {"modem", {{"model", ""}, {"port", "VXCTL"}}},
                                      {"layer1", {{"text", "Active"}, {"up", true}}},
                                      {"line1", line},
                                      {"line2", line}}));
}

// Describes a device whose lines are not up yet when the program opens it. With network false it
// serves the tests that need a watch still waiting when something else ends it.
sim::DeviceConfig ColdStart(bool network = true) {
    sim::DeviceConfig config;
    config.coldStart = true;
    config.network = network;
    return config;
}

class CtlColdStartTest : public CtlTest {
protected:
    // The configuration has to go through the base constructor, which builds the modem from it; by
    // the time a SetUp ran, the modem would already exist.
    CtlColdStartTest() : CtlTest(ColdStart()) {}
};

TEST_F(CtlColdStartTest, WatchGivesOneRecordPerChangeUntilBothLinesAreDone) {
    const std::uint64_t start = clock.monotonicMs();
    const CtlResult r = Ctl({"--json", "status", "--watch"});
    EXPECT_EQ(r.status, 0) << r.err;
    const Lines_ records = Lines(r.out);
    ASSERT_GE(records.size(), 3u) << r.out;
    // A poll that finds nothing new must print nothing, so two neighbouring records may not be
    // equal. A state that comes back later is still allowed.
    for (std::size_t i = 1; i < records.size(); ++i) EXPECT_NE(records[i], records[i - 1]);
    // Lines strips the line end and ParsedJson insists on exactly one, so it is put back here.
    const nlohmann::ordered_json first = ParsedJson(records.front() + "\n");
    const nlohmann::ordered_json last = ParsedJson(records.back() + "\n");
    EXPECT_EQ(first.at("layer1"), nlohmann::ordered_json({{"text", "Deactivated"}, {"up", false}}));
    EXPECT_EQ(last.at("line1").at("done"), true) << records.back();
    EXPECT_EQ(last.at("line2").at("done"), true) << records.back();
    // Polled at the page's period: one "ATI14" every half second or so.
    const Lines_ sent = CommandsSent();
    // A record needs a poll behind it, while a poll without a change gives no record, so the polls
    // must equal or outnumber the records. std::count returns a signed number, hence the cast in
    // the comparison.
    const auto polls = std::count(sent.begin(), sent.end(), "ATI14");
    EXPECT_GE(polls, static_cast<long>(records.size()));
    // Bounds the period from above: 600 ms for each poll and 1000 ms over for opening and closing.
    // With 20 polls the watch may last at most 13000 ms on the virtual clock.
    EXPECT_LE(clock.monotonicMs() - start, static_cast<std::uint64_t>(polls) * 600 + 1000);
    EXPECT_EQ(sent.back(), "ATE1");
}

// Each reply's CR LF after the next command went out: the watch still ends, on the same last
// record, with the lines up.
TEST_F(CtlColdStartTest, WatchEndsOnALineWhoseLineEndsComeLate) {
    // The same device serves all three passes, so only the first begins from the cold start. The
    // later ones may have a single record to give, which is why no more than a non-empty list is
    // asked for.
    for (const std::uint32_t lateMs : {150u, 500u, 2000u}) {
        SCOPED_TRACE(lateMs);
        modem.faults().lateLineEndMs = lateMs;
        const CtlResult r = Ctl({"--json", "status", "--watch"});
        EXPECT_EQ(r.status, 0) << r.err;
        const Lines_ records = Lines(r.out);
        ASSERT_FALSE(records.empty());
        // The raw text is searched instead of a parsed value, which also pins the compact form
        // without spaces and the order of text before up.
        EXPECT_NE(records.back().find("\"layer1\":{\"text\":\"Active\",\"up\":true}"),
                  std::string::npos)
            << records.back();
        // The two closing braces end line2 and then the record, so this checks the second line's
        // done and that nothing follows it.
        EXPECT_TRUE(records.back().ends_with("\"done\":true}}")) << records.back();
    }
}

class CtlNoNetworkTest : public CtlTest {
protected:
    CtlNoNetworkTest() : CtlTest(ColdStart(false)) {}
};

// A signal ends every command within a second, whatever it waits for: the modem gets its echo
// back (the device's own state says so), the port is closed, the status is 128 + the signal.
TEST_F(CtlNoNetworkTest, ASignalEndsEveryCommandWithinASecondAndGivesTheEchoBack) {
    // Three moments under three signals make nine runs on one device. In the first, replies are
    // held for 4000 ms and the signal comes at 1000 ms, so it arrives before the modem has
    // answered anything. In the other two, replies are not delayed and the signal alone picks the
    // moment.
    ExpectEverySignalEnds({
        {"opening", {"show"}, 4000, 1000},
        {"mid-exchange", {"dump"}, 0, 1500},
        {"watching", {"status", "--watch"}, 0, 3000},
    });
}

TEST_F(CtlTest, ASignalEndsATestCallBeingDialledAndGivesTheEchoBack) {
    // This number is one the simulated network does not answer, so the dial is still waiting when
    // the signal comes 4000 ms after the start.
    ExpectEverySignalEnds({{"dialling", {"test-call", "5559999"}, 0, 4000}});
}

// A reader that is gone ends a watch: the failed write is the result, the session still closes.
TEST_F(CtlNoNetworkTest, AWatchWhoseOutputFailsEndsAndClosesTheSession) {
    std::ostringstream out;
    std::ostringstream err;
    // With badbit set beforehand every write to the stream fails, which stands for a closed pipe
    // without needing one.
    out.setstate(std::ios::badbit);
    vxctl::CtlEnvironment env{out, err, false};
    const std::uint64_t start = clock.monotonicMs();
    // RunCtl is called directly because CtlRaw makes its own streams and could not be given a
    // failing one.
    EXPECT_EQ(vxctl::RunCtl({"--port", "VXCTL", "status", "--watch"}, env), 1);
    EXPECT_EQ(err.str(), "veltrix-ctl: status: cannot write the output\n");
    // Without a network the lines do not come up to finish the watch, so ending this soon shows
    // that the failed write stopped it.
    EXPECT_LT(clock.monotonicMs() - start, 3000u);
    EXPECT_FALSE(modem.isOpen());
    EXPECT_EQ(CommandsSent().back(), "ATE1");
}

TEST_F(CtlTest, ClockReadsTheModemsClockAndSetsItFromTheLocalTime) {
    const CtlResult read = Ctl({"clock"});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out,
              "Command:  clock\n"
              "Modem:    VXCTL\n"
              "Set:      no\n"
              "Clock:\n"
              "  Time:   14:05:00\n"
              "  Day:    02\n"
              "  Month:  March\n"
              "In step:  yes\n");
    // Only hour, minute, day and month are asked for, so the seconds in the output are a fixed 00.
    // The hour is asked for twice: once before the four readings and once as the first of them.
    EXPECT_EQ(CommandsSent(), (Lines_{"ATE0Q0V1", "AT+ISW?", "AT+IH?", "AT+IH?", "AT+IN?", "AT+ID?",
                                      "AT+IM?", "ATE1"}));

    clock.advanceTo(clock.monotonicMs() + 3'600'000);  // an hour on: the modem's clock runs too
    const CtlResult set = Ctl({"--json", "clock", "--set"});
    EXPECT_EQ(set.status, 0) << set.err;
    const Lines_ sent = CommandsSent();
    // Twelve commands are three before the writes, four writes, four readings back and the closing
    // ATE1. The size is asserted first because the iterators below would otherwise run past a
    // shorter list.
    ASSERT_EQ(sent.size(), 12u);
    // Positions 3 to 6 are the writes, minute before hour, then day and month. The local time has
    // moved from 14:05 to 15:05, so only the hour differs from the earlier reading.
    EXPECT_EQ((Lines_{sent.begin() + 3, sent.begin() + 7}),
              (Lines_{"AT+IN=05", "AT+IH=15", "AT+ID=02", "AT+IM=03"}));
    const nlohmann::ordered_json setRecord = ParsedJson(set.out);
    EXPECT_EQ(setRecord.at("set"), true);
    // These values are read back from the modem after the writes, so they show what it took and
    // not merely what was sent.
    EXPECT_EQ(setRecord.at("clock"),
              nlohmann::ordered_json({{"time", "15:05:00"}, {"day", "02"}, {"month", "March"}}));
}

sim::DeviceConfig ClockAnHourBehind() {
    sim::DeviceConfig config;
    config.clockStartSet = true;
    // The order is month, day, hour, minute: 2 March, 13:05. A device without a start of its own
    // agrees with the local time, as the plain clock test shows, and could not give inStep false.
    config.clockStart = {3, 2, 13, 5};  // the local time is 14:05 on 2 March
    return config;
}

class CtlClockBehindTest : public CtlTest {
protected:
    CtlClockBehindTest() : CtlTest(ClockAnHourBehind()) {}
};

TEST_F(CtlClockBehindTest, ClockSaysWhetherItIsInStepBeforeAndAfterSetting) {
    const CtlResult read = Ctl({"--json", "clock"});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_NE(read.out.find("\"time\":\"13:05:00\",\"day\":\"02\",\"month\":\"March\"},"
                            "\"inStep\":false}"),
              std::string::npos)
        << read.out;

    // The answer must rest on the reading made after the writes: judged by the earlier one, 13:05
    // against 14:05, it would still be false.
    const CtlResult set = Ctl({"--json", "clock", "--set"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_NE(set.out.find("\"time\":\"14:05:00\",\"day\":\"02\",\"month\":\"March\"},"
                           "\"inStep\":true}"),
              std::string::npos)
        << set.out;
}

TEST_F(CtlTest, TestCallGivesItsVerdictInTheExitStatus) {
    const CtlResult pass = Ctl({"test-call", "5551236"});
    EXPECT_EQ(pass.status, 0) << pass.err;
    EXPECT_EQ(pass.out,
              "Command:  test-call\n"
              "Modem:    VXCTL\n"
              "Number:   5551236\n"
              "Result:   Test Pass.\n");
    // After the call connects, the modem is in data mode, so +++ has to bring it back to command
    // mode before ATH can hang up and ATE1 can be understood.
    EXPECT_EQ(CommandsSent(), (Lines_{"ATE0Q0V1", "AT+ISW?", "AT!00E2", "AT+ISP=0", "ATD5551236",
                                      "+++", "ATH", "ATE1"}));

    const CtlResult fail = Ctl({"test-call", "5559999"});
    EXPECT_EQ(fail.status, 1);
    // What the modem said, whole, and not contradicted.
    EXPECT_EQ(fail.err, "veltrix-ctl: test-call: ATD5559999: the modem answered \"NO ANSWER\"\n");
    // The verdict first, then the failure.
    const FailureRun failed =
        CtlFailure({"test-call", "5559999"}, fail, {"call-failed", "", "ATD5559999"});
    ASSERT_EQ(failed.results.size(), 1u);
    EXPECT_EQ(failed.results[0].at("number"), "5559999");
    EXPECT_EQ(failed.results[0].at("passed"), false);
}

// A person at a terminal learns before the dial that it may take its time; a script does not.
TEST_F(CtlTest, ADialTellsAPersonThatAnAttemptCanTake50Seconds) {
    const std::string notice =
        "veltrix-ctl: test-call: calling 5551236: an attempt can take 50 s (Ctrl+C ends it)\n";
    // The last argument says whether stderr counts as a terminal, and it is the only difference
    // between the two runs. The notice goes to stderr, so stdout stays the same for a reader of
    // results.
    const CtlResult person = CtlRaw({"--port", "VXCTL", "test-call", "5551236"}, true);
    EXPECT_EQ(person.status, 0) << person.err;
    EXPECT_EQ(person.err, notice);
    const CtlResult script = CtlRaw({"--port", "VXCTL", "test-call", "5551236"}, false);
    EXPECT_EQ(script.status, 0) << script.err;
    EXPECT_EQ(script.err, "");
}

// The closing "ATE1" failing too does not take the place of the failure that decided the run.
TEST_F(CtlTest, AFailedTestCallStaysTheFailureWhenTheClosingEchoFailsToo) {
    // Commands are named to the fault list without their AT, so E1 refuses ATE1. The fault stays
    // set for the run that CtlFailure makes, which has to fail in the same way.
    modem.faults().errorCommands = {"E1"};
    const CtlResult r = Ctl({"test-call", "5559999"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "veltrix-ctl: test-call: ATD5559999: the modem answered \"NO ANSWER\"\n");
    EXPECT_EQ(CommandsSent().back(), "ATE1");
    CtlFailure({"test-call", "5559999"}, r, {"call-failed", "", "ATD5559999"});
}

TEST_F(CtlFilesTest, DumpIsByteForByteThePanelsFileForTheSameDevice) {
    // Two devices in the same state at the same time: one dumped by veltrix-ctl, one by the
    // Diagnostics page's writer after the same opening commands.
    std::string fromCtl;
    std::string fromPanel;
    std::string progress;
    {
        // Each block has a clock and a device of its own, both starting from the same values, so
        // the time in the dump's header agrees. Leaving the block ends the first twin before the
        // second takes the same port name.
        plat::VirtualClock twinClock;
        plat::ClockScope scope(twinClock);
        sim::InProcessModem twin(twinClock, {});
        twin.attach("VXTWIN");
        const CtlResult r =
            CtlRaw({"--port", "VXTWIN", "dump", "-o", (dir / "ctl.txt").string()}, true);
        ASSERT_EQ(r.status, 0) << r.err;
        progress = r.err;
        fromCtl = vxtest::fileText(dir / "ctl.txt");
    }
    {
        plat::VirtualClock twinClock;
        plat::ClockScope scope(twinClock);
        sim::InProcessModem twin(twinClock, {});
        twin.attach("VXTWIN");
        std::optional<CWinApp> app;
        // The panel's code expects an application object. One is made only when none exists yet,
        // and the optional removes it at the end of the block.
        if (AfxGetApp() == nullptr) app.emplace("tavorin.dll");
        ASSERT_EQ(CreateLink().OpenPort("VXTWIN"), 0u);
        std::string reply;
        // The same two commands veltrix-ctl sends on opening. Leaving them out would give this
        // device a different history and virtual time from the first when the dump starts.
        ASSERT_EQ(SendAtCommand("ATE0Q0V1", "OK", reply, 0, false), 1);
        ASSERT_EQ(SendAtCommand("AT+ISW?", "OK", reply, 0, false), 1);
        ASSERT_TRUE(WriteDiagnosticDump((dir / "LINKDIAG.TXT").string(), nullptr));
        CloseSession();
        fromPanel = vxtest::fileText(dir / "LINKDIAG.TXT");
    }
    // Two empty or cut-off files would also be equal, so a minimum size is asked for before the
    // comparison means anything.
    EXPECT_GT(fromPanel.size(), 10000u);
    EXPECT_EQ(fromCtl, fromPanel);
    // The page's progress positions, drawn on a terminal's stderr.
    EXPECT_EQ(progress,
              "\rdump: 10%\rdump: 10%\rdump: 20%\rdump: 40%\rdump: 60%\rdump: 80%\rdump: "
              "90%\rdump: 100%\n");
}

// dump -o keeps the file's mode (it holds the numbers and SPIDs) and its hard links.
TEST_F(CtlFilesTest, DumpKeepsTheFilesModeAndItsHardLinks) {
    const std::filesystem::path file = dir / "LINKDIAG.TXT";
    // The temporary stream is destroyed at the end of the statement, so the old text is on disk
    // before the mode is changed and the link made.
    std::ofstream(file) << "the previous dump";
    std::filesystem::permissions(file, std::filesystem::perms(0600));
    std::filesystem::permissions(dir, std::filesystem::perms(0700));
    std::filesystem::create_hard_link(file, dir / "support.txt");
    const CtlResult r = Ctl({"dump", "-o", file.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0600));
    // Both names share one file only if the dump was written into it. Writing a new file and
    // renaming it over the old one would leave the previous dump under support.txt and could lose
    // the 0600 mode.
    EXPECT_EQ(vxtest::fileText(dir / "support.txt"), vxtest::fileText(file));
}

TEST_F(CtlFilesTest, DumpToStandardOutputIsTheFilesTextAndAFailedDumpWritesNothing) {
    const CtlResult toFile = Ctl({"dump", "-o", (dir / "a.txt").string()});
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(toFile.err, "");  // no progress when stderr is no terminal
    const CtlResult toOut = Ctl({"dump"});
    ASSERT_EQ(toOut.status, 0) << toOut.err;
    const std::string file = vxtest::fileText(dir / "a.txt");
    ASSERT_FALSE(file.empty());
    // The same layout; only the header's time and the modem's moving memory differ between runs.
    EXPECT_EQ(Lines(toOut.out).size(), Lines(file).size());
    // The prefix stops before the seconds, because the virtual clock has moved on during the first
    // dump.
    EXPECT_TRUE(toOut.out.starts_with("Monday, March 02, 1998,  14:05:"))
        << toOut.out.substr(0, 40);
    EXPECT_NE(toOut.out.find("\r\nLine 2 Info:\r\n"), std::string::npos);

    // The refusal has to last through the CtlFailure call below, which dumps again to the same
    // path; only then is the list cleared for the directory case.
    modem.faults().errorCommands = {"!AE00"};
    const CtlResult failed = Ctl({"dump", "-o", (dir / "b.txt").string()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.err.starts_with("veltrix-ctl: dump: AT!AE00: ")) << failed.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "b.txt"));
    CtlFailure({"dump", "-o", (dir / "b.txt").string()}, failed,
               {"refused-by-modem", "", "AT!AE00"});
    modem.faults().errorCommands.clear();
    const CtlResult intoDirectory = Ctl({"dump", "-o", dir.string()});
    EXPECT_EQ(intoDirectory.status, 1);
    EXPECT_TRUE(intoDirectory.err.starts_with("veltrix-ctl: dump: " + dir.string() +
                                              ": Error Opening Log File"))
        << intoDirectory.err;
    // The modem answered properly here, so the record names the output option as its field and has
    // no command.
    CtlFailure({"dump", "-o", dir.string()}, intoDirectory, {"file-error", "output", ""});
}

TEST_F(CtlTest, DumpAsJsonCarriesTheWholeTextEscaped) {
    const CtlResult r = Ctl({"--json", "dump"});
    EXPECT_EQ(r.status, 0) << r.err;
    const nlohmann::ordered_json dump = ParsedJson(r.out);
    EXPECT_EQ(dump.at("command"), "dump");
    const std::string text = dump.at("text").get<std::string>();
    // The count is of the text after unescaping. A line end is two bytes in it, although it takes
    // the four characters \r\n inside the JSON string.
    EXPECT_EQ(dump.at("bytes"), text.size());
    EXPECT_TRUE(text.starts_with("Monday, March 02, 1998,  14:05:")) << text.substr(0, 40);
    EXPECT_NE(text.find("\r\nLine 2 Info:\r\nLine SPID:\t"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\r\n"));
}

TEST_F(CtlTest, DebugDecodesBothRecordsAndNamesTheFlagBitsSet) {
    // The device's status is held still so that the four bytes written next are the ones AT!00E2
    // returns.
    modem.device().freezeStatus(true);
    const std::uint8_t flagBytes[] = {0x4A, 0x00, 0xC0, 0x1C};
    modem.device().memory().write(0x00E2, 0, flagBytes);
    const CtlResult r = Ctl({"debug"});
    EXPECT_EQ(r.status, 0) << r.err;
    const Lines_ lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u + 1 + 15 + 1 + 15 + 1 + 4) << r.out;
    EXPECT_EQ(lines[2], "Line 1:");
    EXPECT_TRUE(lines[3].starts_with("  Line SPID:")) << lines[3];
    EXPECT_TRUE(lines[17].starts_with("  Line TEI:            ")) << lines[17];
    EXPECT_EQ(lines[18], "Line 2:");
    EXPECT_EQ(lines[34], "Flags:");
    // One name appears for each bit set. 0x4A is 0100 1010 and gives three, 0xC0 gives two, 0x1C
    // is 0001 1100 and gives three, and 0x00 leaves the value alone on its line.
    EXPECT_EQ((Lines_{lines.begin() + 35, lines.end()}),
              (Lines_{"  Flag 0:  4A  PotsUsingSecLine  ISDNNetworkDetected  HookOffToOn",
                      "  Flag 1:  00", "  Flag 2:  C0  NoSecondaryLine  NoPrimaryLine",
                      "  Flag 3:  1C  LogQstakFrames  CallOriginate  SwapCallRef"}));
    EXPECT_EQ(CommandsSent(),
              (Lines_{"ATE0Q0V1", "AT+ISW?", "AT!DE00B0", "AT!DE00B1", "AT!00E2", "ATE1"}));
}

// The first record's answer held past the reply time-out: the answer to its second sending is the
// first record, and the second record is its own, as on a clean line.
TEST_F(CtlTest, DebugOnAStalledLineGivesWhatTheCleanLineGives) {
    const CtlResult clean = Ctl({"debug"});
    ASSERT_EQ(clean.status, 0) << clean.err;
    // The stall begins before the first byte of the answer, or after 12 or 40 bytes of it, so both
    // a missing answer and a broken-off one have to be recovered from.
    for (const std::size_t afterBytes : {0u, 12u, 40u}) {
        SCOPED_TRACE(afterBytes);
        modem.faults().stallCommand = "!DE00B0";
        modem.faults().stallAfterBytes = afterBytes;
        modem.faults().stallMs = 8000;
        const CtlResult stalled = Ctl({"debug"});
        EXPECT_EQ(stalled.status, 0) << stalled.err;
        EXPECT_EQ(stalled.out, clean.out);
        // All faults are cleared, so the next pass starts from a clean line.
        modem.faults() = {};
    }
}

TEST_F(CtlTest, DebugGoesOnAfterAFailedReadAndSaysWhichFailed) {
    modem.faults().errorCommands = {"!DE00B1"};
    const CtlResult r = Ctl({"debug"});
    EXPECT_EQ(r.status, 1);
    const Lines_ err = Lines(r.err);
    ASSERT_EQ(err.size(), 2u) << r.err;
    EXPECT_TRUE(err[0].starts_with("veltrix-ctl: debug: AT!DE00B1: ")) << err[0];
    // The second line is advice attached to the failure, not a failure of its own, so the JSON
    // record carries it under notes.
    EXPECT_EQ(err[1], "veltrix-ctl: debug: Error Reading Ram Banked Variables. Try again.");
    // What was read, then the failure with its note.
    const FailureRun failed = CtlFailure({"debug"}, r, {"refused-by-modem", "", "AT!DE00B1"});
    EXPECT_EQ(failed.error.at("notes"),
              nlohmann::ordered_json({"Error Reading Ram Banked Variables. Try again."}));
    ASSERT_EQ(failed.results.size(), 1u);
    const nlohmann::ordered_json& debug = failed.results[0];
    EXPECT_EQ(debug.at("line1").begin().key(), "Line SPID") << r.out;
    // The record that could not be read is null and its key stays, so a reader can tell it from an
    // empty one. The flags, which are read after it, are still complete.
    EXPECT_TRUE(debug.at("line2").is_null());
    ASSERT_EQ(debug.at("flags").size(), 4u);
    EXPECT_EQ(debug.at("flags")[0].at("flag"), 0);
    EXPECT_TRUE(debug.at("flags")[0].at("value").is_string());
}

// The clock's fields carry one byte of the modem's as it is: a modem (or a man in the middle)
// sending ESC or CSI there reaches the terminal only as \xNN, and JSON as its Latin-1 character.
TEST_F(CtlTest, ClockFieldsOfAHostileModemDoNotActOnTheTerminal) {
    // A second modem on its own port, beside the fixture's. The runs below therefore use CtlRaw,
    // since Ctl would add VXCTL.
    linktest::ScriptedModem hostile(clock, "VXHOSTILE");
    hostile.setRule([](const std::string& line, std::uint32_t) {
        const auto info = [](const std::string& text) {
            return std::vector<linktest::Chunk>{{2, "\r\n" + text + "\r\n\r\nOK\r\n"}};
        };
        if (line == "AT+ISW?") return info("4");
        if (line == "AT+IH?") return info("\x1B");
        if (line == "AT+IN?") return info("\x07");
        if (line == "AT+ID?") return info("\x9B");
        // A lone carriage return is also what frames a reply, so this checks that it survives as
        // the month's value and is not swallowed as a line end.
        if (line == "AT+IM?") return info("\r");
        return std::vector<linktest::Chunk>{{2, "\r\nOK\r\n"}};
    });
    const CtlResult text = CtlRaw({"--port", "VXHOSTILE", "clock"});
    ASSERT_EQ(text.status, 0) << text.err;
    // Fields of one character are filled up to two with a 0 in front, so ESC becomes 0\x1B in
    // visible characters. None of this matches the local time, hence the no at the end.
    EXPECT_EQ(text.out,
              "Command:  clock\n"
              "Modem:    VXHOSTILE\n"
              "Set:      no\n"
              "Clock:\n"
              "  Time:   0\\x1B:0\\x07:00\n"
              "  Day:    0\\x9B\n"
              "  Month:  0\\x0D\n"
              "In step:  no\n");
    const CtlResult json = CtlRaw({"--port", "VXHOSTILE", "--json", "clock"});
    ASSERT_EQ(json.status, 0) << json.err;
    // The byte 0x9B read as Latin-1 is U+009B, whose UTF-8 form is C2 9B. ParsedJson has already
    // undone the escapes, so the real control characters are compared here.
    EXPECT_EQ(ParsedJson(json.out).at("clock"),
              nlohmann::ordered_json(
                  {{"time", "0\x1B:0\x07:00"}, {"day", "0\xC2\x9B"}, {"month", "0\r"}}));
}

}  // namespace
}  // namespace ctltest
