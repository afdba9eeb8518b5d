// veltrix-ctl's refusals: wrong arguments, the page's rules, a modem that refuses or says
// nothing, a port that is taken or missing, and the choice of the modem.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "link/link_error.h"
#include "platform/sys/error.h"
#include "platform/sys/serial.h"
#include "tests/session/modem_registry.h"
#include "tests/support/refused_writes.h"
#include "tests/tools/ctl/ctl_fixture.h"
#include "tools/veltrix-ctl/ctl_session.h"

namespace ctltest {
namespace {

using Lines_ = std::vector<std::string>;

constexpr const char* kTryHelp = "; try 'veltrix-ctl --help'\n";
constexpr const char* kNoResponse =
    "Modem failed to respond. Make sure it is properly connected and turned on. If it is an "
    "internal modem or is connected, verify that the interrupt for the port is properly set.";

// Each with the option it names, where it names one.
TEST_F(CtlTest, WrongArgumentsGetOneLineAPointerToHelpAndStatusTwo) {
    const struct {
        Lines_ args;
        std::string err;
        std::string field;
    } cases[] = {
        {{}, "veltrix-ctl: no command given", ""},
        {{"frobnicate"}, "veltrix-ctl: unknown command 'frobnicate'", ""},
        {{"--colour", "show"}, "veltrix-ctl: unknown option '--colour'", ""},
        {{"--modem"}, "veltrix-ctl: option '--modem' needs a value", "modem"},
        {{"--modem", "X", "--port", "Y", "show"},
         "veltrix-ctl: show: give --modem or --port, not both",
         ""},
        {{"--modem", "X", "show", "--port", "Y"},
         "veltrix-ctl: show: give --modem or --port, not both",
         ""},
        {{"modems", "--port", "Y"}, "veltrix-ctl: modems: takes no --modem or --port", "port"},
        // A wrong argument is named before the modem is looked for.
        {{"--modem", "Nobody's", "set", "--spid1", "01234567890123456"},
         "veltrix-ctl: set: --spid1 takes at most 16 characters",
         "spid1"},
        {{"show", "now"}, "veltrix-ctl: show: unexpected argument 'now'", ""},
        {{"set", "--number1"}, "veltrix-ctl: set: option '--number1' needs a value", "number1"},
        {{"set", "--number1", "555\t1234"},
         "veltrix-ctl: set: --number1 takes no control characters",
         "number1"},
        {{"set", "--spid1", "01234567890123456"},
         "veltrix-ctl: set: --spid1 takes at most 16 characters",
         "spid1"},
        {{"set", "--switch-type", "QSIG"},
         "veltrix-ctl: set: unknown switch type 'QSIG'",
         "switch-type"},
        {{"set", "--switch-type", "3"}, "veltrix-ctl: set: unknown switch type '3'", "switch-type"},
        {{"set", "--point-to-point", "yes"},
         "veltrix-ctl: set: --point-to-point takes on or off",
         "point-to-point"},
        {{"clock", "--set=now"}, "veltrix-ctl: clock: option '--set' takes no value", "set"},
        // -w is no option of status, whatever --watch is.
        {{"status", "-w"}, "veltrix-ctl: status: unknown option '-w'", ""},
        {{"status", "--watch=2"}, "veltrix-ctl: status: option '--watch' takes no value", "watch"},
        {{"test-call"}, "veltrix-ctl: test-call: test-call takes one telephone number", "number"},
        {{"test-call", ""}, "veltrix-ctl: test-call: No Number to dial.", "number"},
        {{"test-call", "1234567890123456789012345678901"},
         "veltrix-ctl: test-call: the number takes at most 30 characters",
         "number"},
        {{"dump", "-o"}, "veltrix-ctl: dump: option '-o' needs a value", "output"},
        {{"dump", "--output="}, "veltrix-ctl: dump: -o takes a file name or -", "output"},
        {{"debug", "all"}, "veltrix-ctl: debug: unexpected argument 'all'", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const CtlResult r = Ctl(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err + kTryHelp);
        EXPECT_EQ(r.out, "");
        CtlFailure(c.args, r, {"usage", c.field, ""});
    }
    // Refused before the port is opened: the modem heard nothing.
    EXPECT_EQ(CommandsSent(), Lines_{});
}

// A text of exactly the longest a field takes is taken whole: the numbers and SPIDs (16), the
// test call's number (30).
TEST_F(CtlTest, TextsOfExactlyTheLongestAFieldTakesAreTaken) {
    const std::string sixteen = "0123456789012345";
    const CtlResult set = Ctl({"set", "--number1", sixteen, "--spid1", sixteen, "--number2",
                               sixteen, "--spid2", sixteen});
    ASSERT_EQ(set.status, 0) << set.err;
    for (const std::string& field : modem.device().activeProfile().numbers)
        EXPECT_EQ(field, sixteen);
    const std::string thirty = "555123655512365551236555123655";
    ASSERT_EQ(thirty.size(), 30u);
    CommandsSent();
    const CtlResult call = Ctl({"test-call", thirty});
    EXPECT_NE(call.status, 2) << call.err;
    const Lines_ sent = CommandsSent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "ATD" + thirty), sent.end());
}

TEST_F(CtlTest, TheProgramsOptionsMayFollowTheCommand) {
    const CtlResult before = CtlRaw({"--json", "--port", "VXCTL", "status"});
    const CtlResult after = CtlRaw({"status", "--json", "--port=VXCTL"});
    ASSERT_EQ(before.status, 0) << before.err;
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_TRUE(before.out.starts_with("{\"command\":\"status\"")) << before.out;
    EXPECT_EQ(after.out, before.out);
    const CtlResult mixed = CtlRaw({"--port", "VXCTL", "set", "--json", "--number1", "5551234"});
    EXPECT_EQ(mixed.status, 0) << mixed.err;
    EXPECT_TRUE(mixed.out.starts_with("{\"command\":\"set\"")) << mixed.out;
}

TEST_F(CtlTest, HelpAndVersionNeedNoModem) {
    const CtlResult help = CtlRaw({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with(
        "Usage: veltrix-ctl [--modem MODEL | --port NAME] [--json] COMMAND [ARGS]\n"));
    EXPECT_NE(help.out.find("Exit status: 0 done, 1 the modem refused"), std::string::npos);
    const CtlResult version = CtlRaw({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "veltrix-ctl 1.0.0\n");
    EXPECT_EQ(CommandsSent(), Lines_{});
}

// What the page's rules refuse, or what set could not do, is refused before anything is written:
// nothing is dropped silently and nothing is claimed.
TEST_F(CtlTest, SettingsTheModemCannotTakeAreRefusedBeforeAnythingIsWritten) {
    const struct {
        Lines_ args;
        const char* err;
        const char* field;
    } cases[] = {
        {{"--switch-type", "ATT", "--spid1", ""},
         "SPIDs are mandatory in NI-1, ATT, NT multipoint protocol switch type.",
         "spid1"},
        {{"--switch-type", "DSS1", "--spid1", "0155512341"},
         "DSS1: Euro-ISDN takes no SPIDs",
         "spid1"},
        {{"--switch-type", "1TR6", "--spid2", "1"},
         "1TR6: Deutsche Telecom takes no SPIDs",
         "spid2"},
        {{"--point-to-point", "on", "--spid1", "0155512341"},
         "NI1: National ISDN 1 point to point takes no SPIDs",
         "spid1"},
        {{"--point-to-point", "on", "--number2", "5551299"},
         "NI1: National ISDN 1 point to point takes no #2",
         "number2"},
        {{"--link-diagnostics", "off"},
         "link diagnostics cannot be switched off: the modem has no command for it",
         "link-diagnostics"},
    };
    // Link diagnostics on, as the panel's box turns them on.
    ASSERT_EQ(Ctl({"set", "--link-diagnostics", "on"}).status, 0);
    ASSERT_TRUE(modem.device().linkDiagnostics());
    CommandsSent();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        Lines_ args{"set"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // A dry run refuses what the write would refuse.
        for (const bool dryRun : {false, true}) {
            Lines_ run = args;
            if (dryRun) run.insert(run.begin() + 1, "--dry-run");
            const CtlResult r = Ctl(run);
            EXPECT_EQ(r.status, 2) << dryRun;
            EXPECT_EQ(r.err, std::string("veltrix-ctl: set: ") + c.err + "\n");
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(CommandsSent(), (Lines_{"ATE0Q0V1", "AT+ISW?", "AT&V", "AT!00E2", "ATE1"}));
            EXPECT_EQ(modem.device().activeProfile().switchType, 4);
            EXPECT_TRUE(modem.device().linkDiagnostics());
            CtlFailure(run, r, {"refused-by-rules", c.field, ""});
            CommandsSent();
        }
    }
    // The empty SPID of a type without SPIDs is what the page writes: taken.
    EXPECT_EQ(Ctl({"set", "--switch-type", "DSS1", "--spid1", ""}).status, 0);
}

// A refused write is named, the rest of the record is not written, "AT+IZ=0" still goes out and
// what was accepted is stored as the panel's OK stores it: with the echo on, unless the modem
// refuses the echo itself. The status says that not all was done.
TEST_F(CtlTest, ARefusedWriteIsNamedAndLeavesTheModemAsThePanelsOkDoes) {
    const Lines_ opening{"ATE0Q0V1", "AT+ISW?", "AT&V", "AT!00E2"};
    for (const vxtest::RefusedWrite& c : vxtest::kRefusedWrites) {
        SCOPED_TRACE(c.refused);
        modem.faults().errorCommands = {c.refused};
        const CtlResult r = Ctl({"set", "--spid1", "0155512341"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "veltrix-ctl: set: " + c.failedCommand + ": the modem answered \"ERROR\"\n");
        EXPECT_EQ(r.out, "");
        Lines_ want = opening;
        want.insert(want.end(), vxtest::kWritesBeforeSpid1.begin(),
                    vxtest::kWritesBeforeSpid1.end());
        want.insert(want.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(CommandsSent(), want);
        EXPECT_EQ(modem.device().storedProfile().numbers[1], c.storedSpid1);
        EXPECT_EQ(modem.device().storedProfile().echo, c.storedEcho);
        CtlFailure({"set", "--spid1", "0155512341"}, r, {"refused-by-modem", "", c.failedCommand});
        // The next run starts from the modem's own state again.
        modem.faults().errorCommands.clear();
        ASSERT_EQ(Ctl({"set", "--spid1", "01 5551234 00"}).status, 0);
        CommandsSent();
    }
}

TEST_F(CtlTest, ASilentModemIsNamedWithTheCommandThatGotNoAnswer) {
    modem.faults().silent = true;
    const CtlResult r = Ctl({"status"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "veltrix-ctl: status: ATE0Q0V1: " + std::string(kNoResponse) +
                         "; the modem did not answer\n");
    EXPECT_EQ(r.out, "");
    // Nothing but the failure's record, which names the command.
    EXPECT_EQ(CtlFailure({"status"}, r, {"no-answer", "", "ATE0Q0V1"}).results.size(), 0u);
}

TEST_F(CtlTest, APortInUseIsStatusThreeAndAMissingOneStatusFour) {
    std::unique_ptr<plat::SerialPort> holder;
    ASSERT_EQ(plat::openSerialPort("VXCTL", holder), 0u);
    const CtlResult inUse = Ctl({"show"});
    EXPECT_EQ(inUse.status, 3);
    EXPECT_EQ(inUse.err, "veltrix-ctl: show: VXCTL: Device already open. Try later.\n");
    // Held inside this process: there is no other program to name.
    EXPECT_TRUE(CtlFailure({"show"}, inUse, {"port-in-use", "", ""}).error.at("holder").is_null());
    holder.reset();

    const CtlResult missing = CtlRaw({"--port", "/nonexistent/ttyVX9", "show"});
    EXPECT_EQ(missing.status, 4);
    EXPECT_EQ(missing.err,
              "veltrix-ctl: show: /nonexistent/ttyVX9: Device Error. (file not found)\n");
    FailureRecord({"--port", "/nonexistent/ttyVX9", "show"}, missing, {"no-modem", "", ""});
    EXPECT_EQ(CommandsSent(), Lines_{});
}

TEST_F(CtlTest, TheModemIsFoundAsTheSelectionDialogFindsIt) {
    sessiontest::ModemRegistry registry;
    const CtlResult none = CtlRaw({"show"});
    EXPECT_EQ(none.status, 4);
    EXPECT_EQ(none.err, "veltrix-ctl: show: No Veltrix Server Modem installed.\n");
    FailureRecord({"show"}, none, {"no-modem", "", ""});

    registry.install({{"0000", "Veltrix Server Modem", "VXCTL"}});
    const CtlResult only = CtlRaw({"--json", "show"});
    EXPECT_EQ(only.status, 0) << only.err;
    EXPECT_EQ(ParsedJson(only.out).at("modem"),
              nlohmann::ordered_json({{"model", "Veltrix Server Modem"}, {"port", "VXCTL"}}));

    registry.install(
        {{"0000", "Zeta", "VXNONE"}, {"0001", "Alpha", "VXCTL"}, {"0002", "Zeta", "VXCTL"}});
    const CtlResult several = CtlRaw({"show"});
    EXPECT_EQ(several.status, 2);
    EXPECT_EQ(
        several.err,
        "veltrix-ctl: show: several modems installed (\"Zeta\", \"Alpha\", \"Zeta\"); name one "
        "with --modem or give --port\n");
    FailureRecord({"show"}, several, {"several-modems", "", ""});
    // The last modem of the model wins, as in the dialog.
    const CtlResult named = CtlRaw({"--modem", "Zeta", "show"});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_NE(named.out.find("Modem:             Zeta on VXCTL\n"), std::string::npos) << named.out;
    const CtlResult unknown = CtlRaw({"--modem", "Beta", "show"});
    EXPECT_EQ(unknown.status, 4);
    EXPECT_EQ(unknown.err, "veltrix-ctl: show: no modem of model \"Beta\" installed\n");
    FailureRecord({"--modem", "Beta", "show"}, unknown, {"no-modem", "modem", ""});
}

// How each failure of the port or the device ends: the status a script can act on.
TEST_F(CtlTest, EachFailureOfThePortOrTheDeviceHasItsStatus) {
    const struct {
        const char* name;
        bool opened;  // the failure comes after the opening commands
        plat::Error code;
        int status;
        vxctl::FailureKind kind;
    } cases[] = {
        {"held by another program", false, plat::ERROR_ACCESS_DENIED, 3,
         vxctl::FailureKind::PortInUse},
        {"not permitted", false, plat::ERROR_PRIVILEGE_NOT_HELD, 3,
         vxctl::FailureKind::PortNotPermitted},
        {"no such port", false, plat::ERROR_FILE_NOT_FOUND, 4, vxctl::FailureKind::NoModem},
        {"no such path", false, plat::ERROR_PATH_NOT_FOUND, 4, vxctl::FailureKind::NoModem},
        {"vanished mid-session", true, plat::ERROR_FILE_NOT_FOUND, 1,
         vxctl::FailureKind::DeviceError},
        {"disconnected mid-session", true, plat::ERROR_DEVICE_NOT_CONNECTED, 1,
         vxctl::FailureKind::DeviceError},
        {"refused mid-session", true, plat::ERROR_ACCESS_DENIED, 3, vxctl::FailureKind::PortInUse},
        {"the modem's own failure", true, ERR_BAD_RESPONSE, 1, vxctl::FailureKind::WrongReply},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream err;
        vxctl::FailureReport report(err);
        report.SetCommand("show");
        vxctl::CtlSession session(report);
        if (c.opened) {
            ASSERT_EQ(session.Open("VXCTL"), 0);
        }
        ReportLinkError(c.code, false);
        EXPECT_EQ(session.Fail(), c.status);
        ASSERT_TRUE(report.first());
        EXPECT_EQ(vxctl::KindName(report.first()->kind), vxctl::KindName(c.kind));
        EXPECT_EQ(report.first()->command, c.opened ? "AT+ISW?" : "");
        EXPECT_NE(err.str().find(c.opened ? "veltrix-ctl: show: AT+ISW?: " : "veltrix-ctl: show: "),
                  std::string::npos)
            << err.str();
    }
}

TEST_F(CtlTest, ADeviceThatVanishesMidSessionIsAModemFailure) {
    modem.faults().dropAfterCommands = 3;
    const CtlResult r = Ctl({"show"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(r.err.starts_with("veltrix-ctl: show: ")) << r.err;
    EXPECT_EQ(r.out, "");
    // Once more, three commands into the next run.
    modem.faults().dropAfterCommands = modem.device().commandCount() + 3;
    CtlFailure({"show"}, r, {"device-error", "", "ATI3"});
}

// The test call needs the secondary line, whatever the primary one does.
class CtlLineMissingTest : public CtlTest, public ::testing::WithParamInterface<int> {
protected:
    CtlLineMissingTest() : CtlTest(WithoutLine(GetParam())) {}
    static sim::DeviceConfig WithoutLine(int line) {
        sim::DeviceConfig config;
        config.linePresent[static_cast<std::size_t>(line)] = false;
        return config;
    }
};

TEST_P(CtlLineMissingTest, TheTestCallIsRefusedOnlyWithoutTheSecondaryLine) {
    const bool secondaryMissing = GetParam() == 1;
    const CtlResult r = Ctl({"test-call", "5551236"});
    const Lines_ sent = CommandsSent();
    const bool dialled = std::find(sent.begin(), sent.end(), "ATD5551236") != sent.end();
    EXPECT_EQ(dialled, !secondaryMissing);
    if (secondaryMissing) {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "veltrix-ctl: test-call: the modem has no secondary line to call its own port "
                  "on\n");
        CtlFailure({"test-call", "5551236"}, r, {"call-failed", "", ""});
    }
}

INSTANTIATE_TEST_SUITE_P(EitherLine, CtlLineMissingTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& line) {
                             return line.param == 0 ? std::string("WithoutThePrimary")
                                                    : std::string("WithoutTheSecondary");
                         });

// A model added as UTF-8 comes back as the same UTF-8, in JSON and in text, and names the modem
// again; what a hand-edited hive holds reaches the terminal only escaped.
TEST_F(CtlTest, ModelNamesStayUtf8AndReachTheTerminalEscaped) {
    sessiontest::ModemRegistry registry;
    const std::string model = "B\xC3\xBCro-Modem";
    registry.install({{"0000", model, "VXCTL"}});
    const CtlResult json = CtlRaw({"--json", "show"});
    ASSERT_EQ(json.status, 0) << json.err;
    const std::string named = ParsedJson(json.out).at("modem").at("model").get<std::string>();
    EXPECT_EQ(named, model);
    const CtlResult again = CtlRaw({"--modem", named, "show"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("Modem:             " + model + " on VXCTL\n"), std::string::npos)
        << again.out;

    registry.install({{"0000", "Evil\x1B]0;owned\x07\x9B", "VXCTL"}, {"0001", model, "VXCTL"}});
    const CtlResult several = CtlRaw({"show"});
    EXPECT_EQ(several.status, 2);
    EXPECT_EQ(several.err,
              "veltrix-ctl: show: several modems installed (\"Evil\\x1B]0;owned\\x07\\x9B\", \"" +
                  model + "\"); name one with --modem or give --port\n");
    // The record has the model as the hive holds it, escaped as JSON escapes it.
    EXPECT_NE(FailureRecord({"show"}, several, {"several-modems", "", ""})
                  .error.at("message")
                  .get<std::string>()
                  .find("Evil\x1B]0;owned"),
              std::string::npos);
}

// The record names the first failure; what is said after it are its notes, what was said before
// it none of them, and a signal after a failure leaves the failure the record's.
TEST(FailureReportTest, TheFirstFailureIsTheRecordAndWhatFollowsItsNotes) {
    const auto error = [](const vxctl::FailureReport& report) {
        return nlohmann::json::parse(report.ErrorRecord().Json()).at("error");
    };
    std::ostringstream err;
    vxctl::FailureReport report(err);
    report.SetCommand("set");
    report.Note("reading the modem");
    EXPECT_EQ(report.Fail(vxctl::Failure(vxctl::FailureKind::NoAnswer, "no answer")), 1);
    report.Fail(vxctl::Failure(vxctl::FailureKind::DeviceError, "Device Error."));
    report.Note("the settings were not written");
    report.Interrupted(SIGTERM);
    EXPECT_EQ(error(report).at("kind"), "no-answer");
    EXPECT_EQ(error(report).at("message"), "no answer");
    EXPECT_EQ(error(report).at("notes"),
              nlohmann::json({"Device Error.", "the settings were not written"}));
    EXPECT_EQ(err.str(),
              "veltrix-ctl: set: reading the modem\n"
              "veltrix-ctl: set: no answer\n"
              "veltrix-ctl: set: Device Error.\n"
              "veltrix-ctl: set: the settings were not written\n");

    vxctl::FailureReport ended(err);
    ended.Interrupted(SIGTERM);
    EXPECT_EQ(error(ended).at("kind"), "interrupted");
    EXPECT_EQ(error(ended).at("message"), "ended by SIGTERM");
}

}  // namespace
}  // namespace ctltest
