// veltrix-ctl modems: the installed modems in the selection dialog's order, the one it
// preselects marked, without a port opened.
#include <gtest/gtest.h>

#include "tests/session/modem_registry.h"
#include "tests/tools/ctl/ctl_fixture.h"

namespace ctltest {
namespace {

// One set of installed modems and the exact JSON line that modems must print for it. The name also
// ends up in the test's name, so it must be unique and hold only letters, digits and underscores.
struct ModemsCase {
    const char* name;
    // Key, model and port of each modem; std::nullopt stands for a value that cannot be read and
    // is listed as an empty text.
    std::vector<sessiontest::InstalledModem> installed;
    // Without the line end, which the test appends.
    std::string json;
};

// Rows are expected sorted by model without regard to case. The selected one is the last whose
// model equals the first row's exactly: of "Zeta", "Zeta" and "Zeta  " that is 0001, and "alpha"
// does not take the mark from "Alpha".
const ModemsCase kModemsCases[] = {
    {"None", {}, R"({"command":"modems","modems":[]})"},
    {"SortedWithoutCaseFirstRowSelected",
     {{"0000", "beta", "COM3"}, {"0001", "Alpha", "COM4"}, {"0002", "alpha", "COM5"}},
     R"({"command":"modems","modems":[)"
     R"({"key":"0001","model":"Alpha","port":"COM4","selected":true},)"
     R"({"key":"0002","model":"alpha","port":"COM5","selected":false},)"
     R"({"key":"0000","model":"beta","port":"COM3","selected":false}]})"},
    {"CapitalsSortAmongSmallLetters",
     {{"0000", "Gamma", "COM3"}, {"0001", "beta", "COM4"}, {"0002", "Delta", "COM5"}},
     R"({"command":"modems","modems":[)"
     R"({"key":"0001","model":"beta","port":"COM4","selected":true},)"
     R"({"key":"0002","model":"Delta","port":"COM5","selected":false},)"
     R"({"key":"0000","model":"Gamma","port":"COM3","selected":false}]})"},
    {"LastOfTheFirstRowsModelSelected",
     {{"0000", "Zeta", "COM3"}, {"0001", "Zeta", "COM4"}, {"0002", "Zeta  ", "COM5"}},
     R"({"command":"modems","modems":[)"
     R"({"key":"0000","model":"Zeta","port":"COM3","selected":false},)"
     R"({"key":"0001","model":"Zeta","port":"COM4","selected":true},)"
     R"({"key":"0002","model":"Zeta  ","port":"COM5","selected":false}]})"},
    {"TextsAsGiven",
     {{"0000", "<b>&x</b>", "COM1"}},
     R"({"command":"modems","modems":[)"
     R"({"key":"0000","model":"<b>&x</b>","port":"COM1","selected":true}]})"},
    {"UnreadableValuesEmpty",
     {{"0007", std::nullopt, std::nullopt}},
     R"({"command":"modems","modems":[{"key":"0007","model":"","port":"","selected":true}]})"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ModemsCase; without it a failure would print the struct's bytes.
void PrintTo(const ModemsCase& c, std::ostream* os) { *os << c.name; }

class CtlModemsTest : public CtlTest, public testing::WithParamInterface<ModemsCase> {};

TEST_P(CtlModemsTest, ListsAsTheSelectionDialogWithoutOpeningAPort) {
    sessiontest::ModemRegistry registry;
    registry.install(GetParam().installed);
    // CtlRaw, because Ctl would put --port VXCTL first, which modems refuses.
    const CtlResult r = CtlRaw({"--json", "modems"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Compared as text, not parsed, so the order of the keys and the spacing count too.
    EXPECT_EQ(r.out, GetParam().json + "\n");
    EXPECT_EQ(CommandsSent(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Hives, CtlModemsTest, testing::ValuesIn(kModemsCases),
                         [](const testing::TestParamInfo<ModemsCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(CtlTest, ModemsForPeopleIsOneLineEachAndTakesNoModem) {
    sessiontest::ModemRegistry registry;
    // Zeta is installed first but sorts after Veltrix, so 0001 is listed first and selected.
    registry.install({{"0000", "Zeta", "COM3"}, {"0001", "Veltrix Server Modem", "VXCTL"}});
    const CtlResult r = CtlRaw({"modems"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Command:  modems\n"
              "Modems:\n"
              "  0001  VXCTL  Veltrix Server Modem  (selected)\n"
              "  0000  COM3  Zeta\n");

    // The vector type is spelled out because a range-for cannot deduce it from nested braces.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--port", "VXCTL", "modems"},
          std::vector<std::string>{"--modem", "Zeta", "modems"}}) {
        const CtlResult refused = CtlRaw(args);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err,
                  "veltrix-ctl: modems: takes no --modem or --port; try 'veltrix-ctl --help'\n");
        // Cutting the two dashes gives the record's field: "--port" becomes "port".
        FailureRecord(args, refused, {"usage", args.front().substr(2), ""});
    }
    const CtlResult extra = CtlRaw({"modems", "all"});
    EXPECT_EQ(extra.status, 2);
    EXPECT_EQ(extra.err,
              "veltrix-ctl: modems: unexpected argument 'all'; try 'veltrix-ctl --help'\n");
}

}  // namespace
}  // namespace ctltest
