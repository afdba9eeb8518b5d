// veltrix-ctl's show and set against the simulated modem: what they print, what they send, and
// set then show for every switch type.
#include <gtest/gtest.h>

#include "config/isdn_settings.h"
#include "config/isdn_settings_reply.h"
#include "tests/support/reported_switch_codes.h"
#include "tests/tools/ctl/ctl_fixture.h"

namespace ctltest {
namespace {

using Lines_ = std::vector<std::string>;

constexpr const char* kIdentity =
    "Veltrix Server Modem ISDN Terminal Adapter with POTS port Firmware 2.14";

// AT+IH? goes out twice: the first is the probe for a clock, the second begins the reading of
// hour, minute, day and month.
TEST_F(CtlTest, ShowPrintsTheSettingsTheClockAndTheIdentityAligned) {
    const CtlResult r = Ctl({"show"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Values start two columns past the longest label: "Link diagnostics:" has 17 characters, so
    // the values at this level stand at offset 19. The indented clock block is aligned on its own,
    // by "Month:", which gives offset 8 after the indent.
    EXPECT_EQ(r.out,
              "Command:           show\n"
              "Modem:             VXCTL\n"
              "Switch type:       4 (NI1: National ISDN 1)\n"
              "#1:                5551234\n"
              "SPID1:             01555123400\n"
              "#2:                5551235\n"
              "SPID2:             01555123500\n"
              "Point to Point:    off\n"
              "Link diagnostics:  off\n"
              "Clock:\n"
              "  Time:   14:05:00\n"
              "  Day:    02\n"
              "  Month:  March\n"
              "Identity:          " +
                  std::string(kIdentity) + "\n");
    // The session's own reading, then the identity, then echo back on as after Cancel.
    EXPECT_EQ(CommandsSent(), (Lines_{"ATE0Q0V1", "AT+ISW?", "AT+IH?", "AT&V", "AT+IH?", "AT+IN?",
                                      "AT+ID?", "AT+IM?", "AT!00E2", "ATI3", "ATE1"}));
}

TEST_F(CtlTest, ShowAsJsonIsOneObjectOnOneLine) {
    const CtlResult r = Ctl({"--json", "show"});
    EXPECT_EQ(r.status, 0) << r.err;
    // ordered_json keeps members in the order they were added and compares them in that order, so
    // this also fixes the order of the record.
    EXPECT_EQ(ParsedJson(r.out),
              nlohmann::ordered_json(
                  {{"command", "show"},
                   {"modem", {{"model", ""}, {"port", "VXCTL"}}},
                   {"switchType", {{"code", 4}, {"name", "NI1: National ISDN 1"}}},
                   {"number1", "5551234"},
                   {"spid1", "01555123400"},
                   {"number2", "5551235"},
                   {"spid2", "01555123500"},
                   {"pointToPoint", false},
                   {"linkDiagnostics", false},
                   {"clock", {{"time", "14:05:00"}, {"day", "02"}, {"month", "March"}}},
                   {"identity", kIdentity}}));
    // Without blanks between tokens: what a compact writer gives.
    EXPECT_EQ(r.out, ParsedJson(r.out).dump() + "\n");
}

sim::DeviceConfig WithoutClock() {
    sim::DeviceConfig config;
    config.hasClock = false;
    // The failed probe leaves the link at 19200 bit/s: the device must follow it there.
    config.autobaud = true;
    return config;
}

class CtlWithoutClockTest : public CtlTest {
protected:
    CtlWithoutClockTest() : CtlTest(WithoutClock()) {}
};

// The three AT+IH? are all tries of the probe; a modem with a clock gets one probe and then the
// four queries. A missing clock is a normal result here: status 0 and nothing on stderr.
TEST_F(CtlWithoutClockTest, ShowSaysNoClockWithoutAnErrorAndAsksNoMore) {
    const CtlResult r = Ctl({"--json", "show"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // at() throws when the member is missing, so clock has to be present and null, not left out.
    EXPECT_TRUE(ParsedJson(r.out).at("clock").is_null()) << r.out;
    // The probe is refused at every speed; no clock query follows it.
    EXPECT_EQ(CommandsSent(), (Lines_{"ATE0Q0V1", "AT+ISW?", "AT+IH?", "AT+IH?", "AT+IH?", "AT&V",
                                      "AT!00E2", "ATI3", "ATE1"}));
}

// clock asks for what show leaves out: a failure, with the probe that told.
TEST_F(CtlWithoutClockTest, ClockSaysTheModemHasNone) {
    const CtlResult r = Ctl({"clock"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    const FailureRun failed = CtlFailure({"clock"}, r, {"no-clock", "", "AT+IH?"});
    EXPECT_EQ(failed.error.at("notes"), nlohmann::ordered_json({"the modem has no clock"}));
}

TEST_F(CtlWithoutClockTest, ShowWithoutTheClockProbesNothingAndHasNoClock) {
    const CtlResult r = Ctl({"--json", "show", "--no-clock"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(ParsedJson(r.out).contains("clock")) << r.out;
    EXPECT_EQ(ParsedJson(r.out).at("number1"), "5551234") << r.out;
    EXPECT_EQ(CommandsSent(), (Lines_{"ATE0Q0V1", "AT+ISW?", "AT&V", "AT!00E2", "ATI3", "ATE1"}));
}

// Just #2 is given, yet the switch type and all four numbers are written: the values not named on
// the command line come from what the session read first. AT&Z4 to AT&Z7 carry #1, SPID1, #2 and
// SPID2 in that order.
TEST_F(CtlTest, SetWritesTheWholeRecordAsApplyThenStoresLikeOk) {
    const CtlResult r = Ctl({"set", "--number2", "777"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // AT&W comes after the last value, and ATE1&W closes the run in place of the plain ATE1 with
    // which show ends.
    EXPECT_EQ(CommandsSent(), (Lines_{"ATE0Q0V1", "AT+ISW?", "AT&V", "AT!00E2", "AT+ISW=4",
                                      "AT&Z4=5551234", "AT&Z5=01555123400", "AT&Z6=777",
                                      "AT&Z7=01555123500", "AT&W", "AT+IZ=0", "ATE1&W"}));
    EXPECT_EQ(r.out,
              "Command:           set\n"
              "Modem:             VXCTL\n"
              "Switch type:       4 (NI1: National ISDN 1)\n"
              "#1:                5551234\n"
              "SPID1:             01555123400\n"
              "#2:                777\n"
              "SPID2:             01555123500\n"
              "Point to Point:    off\n"
              "Link diagnostics:  off\n"
              "Changed:           yes\n");
    // numbers starts at #1, so AT&Z6 lands in entry 6 - 4 = 2. The stored profile is checked, not
    // the active one, to prove that the value was saved.
    EXPECT_EQ(modem.device().storedProfile().numbers[2], "777");

    // Runs against the same device, so #2 is still 777 from the run above; DSS1 has no SPIDs,
    // which is why both come out empty though neither was named.
    const CtlResult json = Ctl({"--json", "set", "--switch-type", "DSS1"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(ParsedJson(json.out),
              nlohmann::ordered_json({{"command", "set"},
                                      {"modem", {{"model", ""}, {"port", "VXCTL"}}},
                                      {"switchType", {{"code", 128}, {"name", "DSS1: Euro-ISDN"}}},
                                      {"number1", "5551234"},
                                      {"spid1", ""},
                                      {"number2", "777"},
                                      {"spid2", ""},
                                      {"pointToPoint", false},
                                      {"linkDiagnostics", false},
                                      {"changed", true}}));
}

TEST_F(CtlTest, SetWithLinkDiagnosticsSendsTheClosingCommandOfTheCheckBox) {
    const CtlResult r = Ctl({"--json", "set", "--link-diagnostics", "on"});
    EXPECT_EQ(r.status, 0) << r.err;
    const Lines_ sent = CommandsSent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ((Lines_{sent.end() - 2, sent.end()}), (Lines_{"ATE1&W", "AT&T9"}));
    EXPECT_EQ(ParsedJson(r.out).at("linkDiagnostics"), true) << r.out;
}

TEST_F(CtlTest, PointToPointEmptiesNumberTwoAndTheSpidsAndNeedsNoSpid) {
    const CtlResult r = Ctl({"set", "--point-to-point", "on", "--spid1", ""});
    EXPECT_EQ(r.status, 0) << r.err;
    const Lines_ sent = CommandsSent();
    // Skips the four opening commands, ATE0Q0V1, AT+ISW?, AT&V and AT!00E2, and takes the five
    // writes after them. Emptied values are sent as commands with nothing after the equals sign;
    // leaving them out would keep the old numbers in the modem.
    EXPECT_EQ((Lines_{sent.begin() + 4, sent.begin() + 9}),
              (Lines_{"AT+ISW=4", "AT&Z4=5551234", "AT&Z5=", "AT&Z6=", "AT&Z7="}));
}

// What a dry run says it would write and whether that changes what the modem keeps.
struct DryRunCase {
    Lines_ change;
    // Pasted as it is between the modem and changed members of the expected line, so it has no
    // outer braces and no comma at either end.
    const char* written;  // the record's members from the switch type to link diagnostics
    bool changed;
};

// The record of an untouched device, written without blanks because the dry run's output is
// compared as raw text.
constexpr const char* kFactoryRecord =
    "\"switchType\":{\"code\":4,\"name\":\"NI1: National ISDN 1\"},\"number1\":\"5551234\","
    "\"spid1\":\"01555123400\",\"number2\":\"5551235\",\"spid2\":\"01555123500\","
    "\"pointToPoint\":false,\"linkDiagnostics\":false";

TEST_F(CtlTest, SetDryRunOnlyReadsAndSaysWhetherTheWriteWouldChangeTheModem) {
    const DryRunCase cases[] = {
        {{"--number1", "5551234"}, kFactoryRecord, false},
        {{"--switch-type", "nI1", "--spid2", "01555123500"}, kFactoryRecord, false},
        {{"--point-to-point", "off", "--link-diagnostics", "off"}, kFactoryRecord, false},
        {{"--number1", "5551299"},
         "\"switchType\":{\"code\":4,\"name\":\"NI1: National ISDN 1\"},\"number1\":\"5551299\","
         "\"spid1\":\"01555123400\",\"number2\":\"5551235\",\"spid2\":\"01555123500\","
         "\"pointToPoint\":false,\"linkDiagnostics\":false",
         true},
        {{"--spid1", "01555123499"},
         "\"switchType\":{\"code\":4,\"name\":\"NI1: National ISDN 1\"},\"number1\":\"5551234\","
         "\"spid1\":\"01555123499\",\"number2\":\"5551235\",\"spid2\":\"01555123500\","
         "\"pointToPoint\":false,\"linkDiagnostics\":false",
         true},
        // Every field alone.
        {{"--number2", "5551299"},
         "\"switchType\":{\"code\":4,\"name\":\"NI1: National ISDN 1\"},\"number1\":\"5551234\","
         "\"spid1\":\"01555123400\",\"number2\":\"5551299\",\"spid2\":\"01555123500\","
         "\"pointToPoint\":false,\"linkDiagnostics\":false",
         true},
        {{"--spid2", "01555123599"},
         "\"switchType\":{\"code\":4,\"name\":\"NI1: National ISDN 1\"},\"number1\":\"5551234\","
         "\"spid1\":\"01555123400\",\"number2\":\"5551235\",\"spid2\":\"01555123599\","
         "\"pointToPoint\":false,\"linkDiagnostics\":false",
         true},
        {{"--switch-type", "8"},
         "\"switchType\":{\"code\":8,\"name\":\"NTI: Northern Telecom DMS 100\"},"
         "\"number1\":\"5551234\",\"spid1\":\"01555123400\",\"number2\":\"5551235\","
         "\"spid2\":\"01555123500\",\"pointToPoint\":false,\"linkDiagnostics\":false",
         true},
        // A type without SPIDs empties them; Point to Point empties #2 and the SPIDs.
        {{"--switch-type", "128"},
         "\"switchType\":{\"code\":128,\"name\":\"DSS1: Euro-ISDN\"},\"number1\":\"5551234\","
         "\"spid1\":\"\",\"number2\":\"5551235\",\"spid2\":\"\",\"pointToPoint\":false,"
         "\"linkDiagnostics\":false",
         true},
        {{"--point-to-point", "on"},
         "\"switchType\":{\"code\":4,\"name\":\"NI1: National ISDN 1\"},\"number1\":\"5551234\","
         "\"spid1\":\"\",\"number2\":\"\",\"spid2\":\"\",\"pointToPoint\":true,"
         "\"linkDiagnostics\":false",
         true},
        {{"--link-diagnostics", "on"},
         "\"switchType\":{\"code\":4,\"name\":\"NI1: National ISDN 1\"},\"number1\":\"5551234\","
         "\"spid1\":\"01555123400\",\"number2\":\"5551235\",\"spid2\":\"01555123500\","
         "\"pointToPoint\":false,\"linkDiagnostics\":true",
         true},
    };
    const sim::Profile stored = modem.device().storedProfile();
    const sim::Profile active = modem.device().activeProfile();
    for (const DryRunCase& c : cases) {
        Lines_ args{"--json", "set", "--dry-run"};
        args.insert(args.end(), c.change.begin(), c.change.end());
        const CtlResult r = Ctl(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "{\"command\":\"set\",\"modem\":{\"model\":\"\",\"port\":\"VXCTL\"}," +
                             std::string(c.written) +
                             ",\"changed\":" + (c.changed ? "true" : "false") + "}\n")
            << c.change.front();
        EXPECT_EQ(CommandsSent(), (Lines_{"ATE0Q0V1", "AT+ISW?", "AT&V", "AT!00E2", "ATE1"}))
            << c.change.front();
    }
    EXPECT_EQ(modem.device().storedProfile(), stored);
    EXPECT_EQ(modem.device().activeProfile(), active);
}

// A number or SPID typed with separators, against what the modem already holds: the modem is
// read back as digits only, so only other digits are a change, and the record says what the
// modem gives back.
struct TypedFormCase {
    const char* option;
    const char* stored;  // written first, as typed then
    const char* typed;   // the second run's
    bool changed;
};

TEST_F(CtlTest, SeparatorsTypedOrStoredAreNoChangeOnlyOtherDigitsAre) {
    const TypedFormCase cases[] = {
        {"--number1", "5550001", "555-0001", false},
        {"--number1", "555-0001", "5550001", false},
        {"--number1", "555 0001", "555.0001", false},
        {"--number2", "(030) 123-456", "030 123 456", false},
        {"--number2", "+49 30 1234", "4930-1234", false},
        {"--spid1", "01 555 0001 00", "01555000100", false},
        {"--spid2", "01.555.0001.00", "(01) 5550001-00", false},
        {"--number1", "555-0001", "555-0002", true},
        {"--number1", "555-0001", "5550001 0", true},
        {"--spid1", "01-555", "015550", true},
    };
    for (const TypedFormCase& c : cases) {
        ASSERT_EQ(Ctl({"set", c.option, c.stored}).status, 0) << c.stored;
        CommandsSent();
        const CtlResult r = Ctl({"--json", "set", "--dry-run", c.option, c.typed});
        EXPECT_EQ(r.status, 0) << r.err;
        const nlohmann::ordered_json record = ParsedJson(r.out);
        EXPECT_EQ(record.at("changed"), c.changed) << c.stored << " then " << c.typed;
        EXPECT_EQ(record.at(std::string(c.option).substr(2)), KeepDigits(c.typed)) << c.typed;
        EXPECT_EQ(CommandsSent(), (Lines_{"ATE0Q0V1", "AT+ISW?", "AT&V", "AT!00E2", "ATE1"}))
            << c.typed;
    }
}

TEST_F(CtlTest, AfterARefusedWriteTheSpidsTheModemStillHoldsAreAChange) {
    // The type is written, the SPID1 that empties the old one is refused: DSS1 shows no SPIDs,
    // but the modem holds SPID1 still.
    modem.faults().errorCommands = {"&Z5"};
    ASSERT_EQ(Ctl({"set", "--switch-type", "DSS1"}).status, 1);
    modem.faults().errorCommands.clear();
    ASSERT_EQ(modem.device().activeProfile().switchType, 128);
    ASSERT_NE(modem.device().activeProfile().numbers[1], "");
    const CtlResult r = Ctl({"--json", "set", "--dry-run", "--switch-type", "DSS1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ParsedJson(r.out).at("changed"), true) << r.out;
    EXPECT_EQ(Ctl({"set", "--switch-type", "DSS1"}).status, 0);
    EXPECT_EQ(modem.device().activeProfile().numbers[1], "");
    const CtlResult again = Ctl({"--json", "set", "--dry-run", "--switch-type", "DSS1"});
    EXPECT_EQ(ParsedJson(again.out).at("changed"), false) << again.out;
}

// Every type of the list, given by name, by its short name and by its code.
struct TypeCase {
    // Bit number of the type's code: 2 stands for 1 << 2 = 4, which is NI1.
    int index;
    const char* given;
};

// googletest finds this through the parameter's namespace and prints the name given instead of the
// bytes of the struct.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.given; }

// CtlTest is already a googletest fixture, so the parameter is added by WithParamInterface;
// TestWithParam would bring in a second Test base.
class SetShowRoundTrip : public CtlTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(SetShowRoundTrip, SetThenShowGivesWhatTheModemHolds) {
    const TypeCase& c = GetParam();
    const std::uint32_t code = 1u << c.index;
    // A SPID only where the type has SPIDs: elsewhere it is refused (below).
    std::vector<std::string> args{"set", "--switch-type", c.given, "--number1", "4930-123"};
    if (SwitchTypeUsesSpids(code)) args.insert(args.end(), {"--spid1", "0155512399"});
    const CtlResult set = Ctl(args);
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(modem.device().activeProfile().switchType, static_cast<int>(code));
    // Written as typed, as the page writes it; the modem lists the digits.
    EXPECT_EQ(modem.device().activeProfile().numbers[0], "4930-123");

    const CtlResult show = Ctl({"--json", "show"});
    ASSERT_EQ(show.status, 0) << show.err;
    // The record read back follows the reading's own rule for the reported code.
    IsdnSettings expected;
    // number1 is the typed 4930-123 without its dash. #2 and SPID2 were not given to set, so they
    // are the device's starting values.
    SetIsdnSettings(expected, {.switchCode = static_cast<int>(code),
                               .number1 = "4930123",
                               .spid1 = SwitchTypeUsesSpids(code) ? "0155512399" : "",
                               .number2 = "5551235",
                               .spid2 = "01555123500"});
    ClearUnusedFields(expected);
    // Name and code are taken from expected after the clearing, not from c, so that they follow
    // what the reading makes of the code.
    const std::string name(SWITCH_TYPE_NAMES[static_cast<std::size_t>(expected.switchIndex)]);
    const nlohmann::ordered_json shown = ParsedJson(show.out);
    EXPECT_EQ(shown.at("switchType"),
              nlohmann::ordered_json({{"code", expected.switchBit()}, {"name", name}}));
    EXPECT_EQ(shown.at("number1"), "4930123");
    EXPECT_EQ(shown.at("spid1"), expected.spid1);
    EXPECT_EQ(shown.at("number2"), "5551235");
    EXPECT_EQ(shown.at("spid2"), expected.spid2);
    // The types without SPIDs write them empty.
    if (SwitchTypeWithoutSpids(code)) {
        // The device starts with 01555123400 as SPID1, so an empty entry means that set wrote it
        // empty, not that it left it alone.
        EXPECT_EQ(modem.device().activeProfile().numbers[1], "");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryType, SetShowRoundTrip,
                         ::testing::Values(TypeCase{0, "Automatic"}, TypeCase{1, "ATT"},
                                           TypeCase{2, "NI1: National ISDN 1"}, TypeCase{3, "8"},
                                           TypeCase{4, "ins64"}, TypeCase{5, "32"},
                                           TypeCase{6, "VN3-VN4"}, TypeCase{7, "128"}),
                         [](const ::testing::TestParamInfo<TypeCase>& param) {
                             // Test names may hold only letters, digits and underscores; some of
                             // the names given contain blanks, colons or dashes, so the index is
                             // used: Index2 for NI1.
                             return "Index" + std::to_string(param.param.index);
                         });

// Show lists the SPIDs exactly where the panel's page shows them, for every reported code, the
// codes beyond the list's included (tests/config: SwitypeReportedCodeTest).
TEST_F(CtlTest, ShowListsTheSpidsWhereThePanelShowsThem) {
    for (const vxtest::ReportedSwitchCode& c : vxtest::REPORTED_SWITCH_CODES) {
        SCOPED_TRACE(c.code);
        modem.faults().listedSwitchCode = c.code;
        const CtlResult show = Ctl({"--json", "show"});
        ASSERT_EQ(show.status, 0) << show.err;
        const nlohmann::ordered_json shown = ParsedJson(show.out);
        EXPECT_EQ(shown.at("spid1"), c.spidsShown ? "01555123400" : "");
        EXPECT_EQ(shown.at("spid2"), c.spidsShown ? "01555123500" : "");
        EXPECT_EQ(shown.at("number2"), "5551235");
    }
}

// Every type types lists is taken by set, by its short name in any case and by its code, as the
// type of that code and name; a SPID is refused exactly for the types listed without SPIDs.
TEST_F(CtlTest, EveryTypeListedIsTheOneSetTakes) {
    const CtlResult listed = CtlRaw({"--json", "types"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const nlohmann::ordered_json types = ParsedJson(listed.out).at("types");
    ASSERT_EQ(types.size(), 8u);
    for (const nlohmann::ordered_json& type : types) {
        const std::string shortName = type.at("short").get<std::string>();
        SCOPED_TRACE(shortName);
        const std::string lower = [&shortName] {
            std::string text = shortName;
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return text;
        }();
        for (const std::string& given :
             {shortName, lower, std::to_string(type.at("code").get<int>())}) {
            const CtlResult set = Ctl({"--json", "set", "--dry-run", "--switch-type", given});
            ASSERT_EQ(set.status, 0) << set.err;
            EXPECT_EQ(
                ParsedJson(set.out).at("switchType"),
                nlohmann::ordered_json({{"code", type.at("code")}, {"name", type.at("name")}}));
        }
        const CtlResult spid =
            Ctl({"set", "--dry-run", "--switch-type", shortName, "--spid1", "0155512341"});
        EXPECT_EQ(spid.status, type.at("spids").get<bool>() ? 0 : 2) << spid.err;
    }
    CommandsSent();
    // For people: one line each, the names in one column.
    const CtlResult text = CtlRaw({"types"});
    EXPECT_EQ(Lines(text.out)[2], "  1    Automatic  (SPIDs)");
    EXPECT_EQ(Lines(text.out)[9], "  128  DSS1: Euro-ISDN");
    // Nor does it open a port.
    EXPECT_EQ(CommandsSent(), Lines_{});
}

}  // namespace
}  // namespace ctltest
