// veltrix-ctl's refusals: wrong arguments, the page's rules, a modem that refuses or says
// nothing, a port that is taken or missing, and the choice of the modem.
#include <gtest/gtest.h>

#include <memory>

#include "platform/sys/serial.h"
#include "tests/session/modem_registry.h"
#include "tests/tools/ctl/ctl_fixture.h"

namespace ctltest {
namespace {

using Lines_ = std::vector<std::string>;

constexpr const char* kTryHelp = "; try 'veltrix-ctl --help'\n";
constexpr const char* kNoResponse =
    "Modem failed to respond. Make sure it is properly connected and turned on. If it is an "
    "internal modem or is "
    "connected, verify that the interrupt for the port is...";

TEST_F(CtlTest, WrongArgumentsGetOneLineAPointerToHelpAndStatusTwo) {
    const struct {
        Lines_ args;
        std::string err;
    } cases[] = {
        {{}, "veltrix-ctl: no command given"},
        {{"frobnicate"}, "veltrix-ctl: unknown command 'frobnicate'"},
        {{"--colour", "show"}, "veltrix-ctl: unknown option '--colour'"},
        {{"--modem"}, "veltrix-ctl: option '--modem' needs a value"},
        {{"--modem", "X", "--port", "Y", "show"}, "veltrix-ctl: give --modem or --port, not both"},
        {{"show", "now"}, "veltrix-ctl: show: unexpected argument 'now'"},
        {{"set", "--number1"}, "veltrix-ctl: set: option '--number1' needs a value"},
        {{"set", "--number1", "555-1234"},
         "veltrix-ctl: set: --number1 takes digits only: '555-1234'"},
        {{"set", "--spid1", "01234567890123456"},
         "veltrix-ctl: set: --spid1 takes at most 16 digits"},
        {{"set", "--switch-type", "QSIG"}, "veltrix-ctl: set: unknown switch type 'QSIG'"},
        {{"set", "--switch-type", "3"}, "veltrix-ctl: set: unknown switch type '3'"},
        {{"set", "--point-to-point", "yes"}, "veltrix-ctl: set: --point-to-point takes on or off"},
        {{"clock", "--set=now"}, "veltrix-ctl: clock: option '--set' takes no value"},
        {{"status", "-w"}, "veltrix-ctl: status: unknown option '-w'"},
        {{"test-call"}, "veltrix-ctl: test-call: test-call takes one telephone number"},
        {{"test-call", ""}, "veltrix-ctl: test-call: No Number to dial."},
        {{"test-call", "1234567890123456789012345678901"},
         "veltrix-ctl: test-call: the number takes at most 30 characters"},
        {{"dump", "-o"}, "veltrix-ctl: dump: option '-o' needs a value"},
        {{"debug", "all"}, "veltrix-ctl: debug: unexpected argument 'all'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const CtlResult r = Ctl(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err + kTryHelp);
        EXPECT_EQ(r.out, "");
    }
    // Refused before the port is opened: the modem heard nothing.
    EXPECT_EQ(CommandsSent(), Lines_{});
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

TEST_F(CtlTest, SpidCheckRefusesBeforeAnythingIsWritten) {
    // A dry run refuses what the write would refuse.
    for (const Lines_& args : {Lines_{"set", "--switch-type", "ATT", "--spid1", ""},
                               Lines_{"set", "--dry-run", "--switch-type", "ATT", "--spid1", ""}}) {
        const CtlResult r = Ctl(args);
        EXPECT_EQ(r.status, 2) << args[1];
        EXPECT_EQ(r.err,
                  "veltrix-ctl: set: SPIDs are mandatory in NI-1, ATT, NT multipoint protocol "
                  "switch type.\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(CommandsSent(), (Lines_{"ATE0Q0V1", "AT+ISW?", "AT&V", "AT!00E2", "ATE1"}));
        EXPECT_EQ(modem.device().activeProfile().switchType, 4);
    }
}

TEST_F(CtlTest, ACommandTheModemRefusesStopsTheWriteNamesItAndStillSendsIz) {
    modem.faults().errorCommands = {"&Z5="};
    const std::string storedSpid = modem.device().storedProfile().numbers[1];
    const CtlResult r = Ctl({"set", "--spid1", "0155512341"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "veltrix-ctl: set: AT&Z5=0155512341: " + std::string(kNoResponse) +
                         "; the modem answered \"ERROR\"\n");
    EXPECT_EQ(r.out, "");
    // At every speed, as the exchange's fall-back does; no AT&W, the stored profile untouched.
    EXPECT_EQ(CommandsSent(), (Lines_{"ATE0Q0V1", "AT+ISW?", "AT&V", "AT!00E2", "AT+ISW=4",
                                      "AT&Z4=5551234", "AT&Z5=0155512341", "AT&Z5=0155512341",
                                      "AT&Z5=0155512341", "AT+IZ=0", "ATE1"}));
    EXPECT_EQ(modem.device().storedProfile().numbers[1], storedSpid);
}

TEST_F(CtlTest, ASilentModemIsNamedWithTheCommandThatGotNoAnswer) {
    modem.faults().silent = true;
    const CtlResult r = Ctl({"--json", "status"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "veltrix-ctl: status: ATE0Q0V1: " + std::string(kNoResponse) +
                         "; the modem did not answer\n");
    EXPECT_EQ(r.out, "");
}

TEST_F(CtlTest, APortInUseIsStatusThreeAndAMissingOneStatusFour) {
    std::unique_ptr<plat::SerialPort> holder;
    ASSERT_EQ(plat::openSerialPort("VXCTL", holder), 0u);
    const CtlResult inUse = Ctl({"show"});
    EXPECT_EQ(inUse.status, 3);
    EXPECT_EQ(inUse.err, "veltrix-ctl: show: VXCTL: Device already open. Try later.\n");
    holder.reset();

    const CtlResult missing = CtlRaw({"--port", "/nonexistent/ttyVX9", "show"});
    EXPECT_EQ(missing.status, 4);
    EXPECT_EQ(missing.err,
              "veltrix-ctl: show: /nonexistent/ttyVX9: Device Error. (file not found)\n");
    EXPECT_EQ(CommandsSent(), Lines_{});
}

TEST_F(CtlTest, TheModemIsFoundAsTheSelectionDialogFindsIt) {
    sessiontest::ModemRegistry registry;
    const CtlResult none = CtlRaw({"show"});
    EXPECT_EQ(none.status, 4);
    EXPECT_EQ(none.err, "veltrix-ctl: show: No Veltrix Server Modem installed.\n");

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
    // The last modem of the model wins, as in the dialog.
    const CtlResult named = CtlRaw({"--modem", "Zeta", "show"});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_NE(named.out.find("Modem:             Zeta on VXCTL\n"), std::string::npos) << named.out;
    const CtlResult unknown = CtlRaw({"--modem", "Beta", "show"});
    EXPECT_EQ(unknown.status, 4);
    EXPECT_EQ(unknown.err, "veltrix-ctl: show: no modem of model \"Beta\" installed\n");
}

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
}

}  // namespace
}  // namespace ctltest
