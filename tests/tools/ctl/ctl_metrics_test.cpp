// veltrix-ctl metrics in process against the simulated modem: every state the Port Monitor
// shows as its state codes and the same up as the JSON of status, the failures as their kinds,
// and every text through promtool check metrics.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "platform/sys/serial.h"
#include "platform/ui/end_request.h"
#include "tests/session/modem_registry.h"
#include "tests/tools/ctl/ctl_fixture.h"
#include "tests/tools/ctl/exposition_reader.h"

namespace ctltest {
namespace {

using vxtest::Sample;
using Labels = std::map<std::string, std::string>;

// The sample of that name whose labels include these; fails the test when there is not exactly
// one.
std::optional<std::int64_t> ValueOf(const std::vector<Sample>& samples, const std::string& name,
                                    const Labels& labels = {}) {
    std::optional<std::int64_t> found;
    for (const Sample& s : samples) {
        if (s.name != name) continue;
        bool match = true;
        for (const auto& [key, value] : labels) {
            const auto it = s.labels.find(key);
            match = match && it != s.labels.end() && it->second == value;
        }
        if (!match) continue;
        EXPECT_FALSE(found) << "two samples of " << name;
        found = s.value;
    }
    return found;
}

// The families of the samples, each once.
std::set<std::string> Families(const std::vector<Sample>& samples) {
    std::set<std::string> names;
    for (const Sample& s : samples) names.insert(s.name);
    return names;
}

class CtlMetricsTest : public CtlTest {
protected:
    using CtlTest::CtlTest;

    // metrics with these arguments, its text checked by promtool.
    std::vector<Sample> Metrics(const std::vector<std::string>& args, int expectedStatus,
                                bool onPort = true) {
        std::vector<std::string> all{"metrics"};
        all.insert(all.end(), args.begin(), args.end());
        const CtlResult r = onPort ? Ctl(all) : CtlRaw(all);
        EXPECT_EQ(r.status, expectedStatus) << r.err;
        if (const auto verdict = vxtest::PromtoolCheck(r.out)) {
            EXPECT_EQ(*verdict, "") << r.out;
        } else {
            ADD_FAILURE() << "promtool (Debian's prometheus, scripts/deps.sh) is not installed";
        }
        return vxtest::ReadExposition(r.out);
    }
};

// Each row scripts the modem's "ATI14"; the codes come back as numbers, and every _up is what
// status --json calls up for the same answer.
TEST_F(CtlMetricsTest, EveryStateOfThePortMonitorIsItsCodeAndTheUpOfStatus) {
    const struct {
        const char* codes;
        std::array<std::int64_t, 5> values;  // layer 1, line 1 layers 2 and 3, line 2 likewise
    } cases[] = {
        {"04 04 01 04 01", {4, 4, 1, 4, 1}}, {"04 04 01 04 00", {4, 4, 1, 4, 0}},
        {"01 04 01 04 01", {1, 4, 1, 4, 1}}, {"02 02 00 02 00", {2, 2, 0, 2, 0}},
        {"03 03 00 01 00", {3, 3, 0, 1, 0}}, {"04 01 00 04 01", {4, 1, 0, 4, 1}},
        {"05 04 01 04 01", {5, 4, 1, 4, 1}}, {"xy 0A 01 04 01", {-1, 10, 1, 4, 1}},
        {"04 04", {4, 4, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes);
        modem.faults().portStates = {c.codes};
        const std::vector<Sample> samples = Metrics({}, 0);
        const nlohmann::ordered_json status = ParsedJson(Ctl({"--json", "status"}).out);
        const Labels onPort{{"model", ""}, {"port", "VXCTL"}};
        EXPECT_EQ(ValueOf(samples, "veltrix_scrape_success", onPort), 1);
        EXPECT_EQ(ValueOf(samples, "veltrix_layer1_state", onPort), c.values[0]);
        EXPECT_EQ(ValueOf(samples, "veltrix_layer1_up", onPort),
                  status["layer1"]["up"].get<bool>());
        for (const int line : {1, 2}) {
            const std::string key = "line" + std::to_string(line);
            const Labels labels{{"port", "VXCTL"}, {"line", std::to_string(line)}};
            const std::size_t at = 1 + 2 * static_cast<std::size_t>(line - 1);
            EXPECT_EQ(ValueOf(samples, "veltrix_line_present", labels), 1);
            EXPECT_EQ(ValueOf(samples, "veltrix_line_layer2_state", labels), c.values[at]);
            EXPECT_EQ(ValueOf(samples, "veltrix_line_layer3_state", labels), c.values[at + 1]);
            EXPECT_EQ(ValueOf(samples, "veltrix_line_layer2_up", labels),
                      status[key]["layer2"]["up"].get<bool>());
            EXPECT_EQ(ValueOf(samples, "veltrix_line_layer3_up", labels),
                      status[key]["layer3"]["up"].get<bool>());
        }
    }
}

class CtlMetricsLineMissingTest : public CtlMetricsTest {
protected:
    CtlMetricsLineMissingTest() : CtlMetricsTest(WithoutLine2()) {}
    static sim::DeviceConfig WithoutLine2() {
        sim::DeviceConfig config;
        config.linePresent[1] = false;
        return config;
    }
};

// A line the modem lacks has no state of its own and is never up, as the Port Monitor shows it.
TEST_F(CtlMetricsLineMissingTest, ALineTheModemLacksIsAbsentAndNeverUp) {
    modem.faults().portStates = {"04 04 01 04 01"};
    const std::vector<Sample> samples = Metrics({}, 0);
    const Labels line2{{"line", "2"}};
    EXPECT_EQ(ValueOf(samples, "veltrix_line_present", line2), 0);
    EXPECT_EQ(ValueOf(samples, "veltrix_line_layer2_state", line2), std::nullopt);
    EXPECT_EQ(ValueOf(samples, "veltrix_line_layer3_state", line2), std::nullopt);
    EXPECT_EQ(ValueOf(samples, "veltrix_line_layer2_up", line2), 0);
    EXPECT_EQ(ValueOf(samples, "veltrix_line_layer3_up", line2), 0);
    EXPECT_EQ(ValueOf(samples, "veltrix_line_layer3_up", {{"line", "1"}}), 1);
}

// The settings and the clock as show and clock report them.
TEST_F(CtlMetricsTest, TheSwitchTypeLinkDiagnosticsAndTheClockAreWhatShowAndClockSay) {
    ASSERT_EQ(Ctl({"set", "--switch-type", "DSS1", "--link-diagnostics", "on"}).status, 0);
    std::vector<Sample> samples = Metrics({}, 0);
    const nlohmann::ordered_json shown = ParsedJson(Ctl({"--json", "show"}).out);
    EXPECT_EQ(ValueOf(samples, "veltrix_switch_type_info",
                      {{"code", std::to_string(shown["switchType"]["code"].get<int>())},
                       {"name", shown["switchType"]["name"].get<std::string>()}}),
              1);
    EXPECT_EQ(ValueOf(samples, "veltrix_link_diagnostics_enabled"), 1);
    EXPECT_EQ(ValueOf(samples, "veltrix_clock_in_step"),
              ParsedJson(Ctl({"--json", "clock"}).out)["inStep"].get<bool>());
    EXPECT_EQ(ValueOf(samples, "veltrix_reading_timestamp_seconds"),
              static_cast<std::int64_t>(clock.epochSeconds()));

    // The local time a day on: the modem's clock is out of step.
    clock.stepCalendar(24LL * 3600 * 1000);
    samples = Metrics({}, 0);
    EXPECT_EQ(ValueOf(samples, "veltrix_clock_in_step"), 0);
}

// A run that could not read the modem says why, with no state that could be taken for the lines'.
TEST_F(CtlMetricsTest, AFailureIsScrapeSuccessZeroWithItsKindAndNothingElse) {
    std::unique_ptr<plat::SerialPort> holder;
    const struct {
        const char* kind;
        std::function<void()> arrange;
        std::vector<std::string> args;
        int status;
        Labels labels;
        std::uint64_t waitedMs;  // at most
    } cases[] = {
        {"port-in-use",
         [&] { ASSERT_EQ(plat::openSerialPort("VXCTL", holder), 0u); },
         {"--port", "VXCTL"},
         3,
         {{"model", ""}, {"port", "VXCTL"}},
         0},
        {"no-answer",
         [&] { modem.faults().silent = true; },
         {"--port", "VXCTL"},
         1,
         {{"port", "VXCTL"}},
         3 * 6000 + 1000},
        {"no-modem",
         [] {},
         {"--port", "/nonexistent/ttyVX9"},
         4,
         {{"port", "/nonexistent/ttyVX9"}},
         0},
        {"no-modem", [] {}, {"--modem", "Beta"}, 4, {{"model", "Beta"}, {"port", ""}}, 0},
        {"no-modem", [] {}, {}, 4, {{"model", ""}, {"port", ""}}, 0},
    };
    sessiontest::ModemRegistry none;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + (c.args.empty() ? "" : c.args.back()));
        c.arrange();
        const std::uint64_t start = clock.monotonicMs();
        const std::vector<Sample> samples = Metrics(c.args, c.status, false);
        EXPECT_LE(clock.monotonicMs() - start, c.waitedMs);
        // Nothing sent where the port was never had.
        if (c.waitedMs == 0) {
            EXPECT_EQ(CommandsSent(), std::vector<std::string>{});
        }
        CommandsSent();
        Labels labels = c.labels;
        labels["kind"] = c.kind;
        EXPECT_EQ(ValueOf(samples, "veltrix_scrape_success", labels), 0);
        EXPECT_EQ(Families(samples), (std::set<std::string>{"veltrix_scrape_success",
                                                            "veltrix_reading_timestamp_seconds"}));
        holder.reset();
        modem.faults().silent = false;
    }
}

// A modem that does not answer keeps its port three reply time-outs, one at each speed.
TEST_F(CtlMetricsTest, TheReplyTimeOutBoundsHowLongASilentModemKeepsThePort) {
    modem.faults().silent = true;
    const std::uint64_t start = clock.monotonicMs();
    const std::vector<Sample> samples = Metrics({"--reply-timeout", "1"}, 1);
    EXPECT_LE(clock.monotonicMs() - start, 3u * 2000u + 500u);
    EXPECT_EQ(ValueOf(samples, "veltrix_scrape_success", {{"kind", "no-answer"}}), 0);
    for (const char* wrong : {"0", "61", "1s", ""}) {
        SCOPED_TRACE(wrong);
        const CtlResult r = Ctl({"metrics", "--reply-timeout", wrong});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
    }
    const CtlResult json = Ctl({"--json", "metrics"});
    EXPECT_EQ(json.status, 2);
    EXPECT_EQ(ParsedJson(json.out)["error"]["kind"], "usage");
    // Nor an exposition for a modem named that is not installed.
    sessiontest::ModemRegistry none;
    const CtlResult named = CtlRaw({"--json", "--modem", "Beta", "metrics"});
    EXPECT_EQ(named.status, 4);
    EXPECT_EQ(ParsedJson(named.out)["error"]["kind"], "no-modem");
}

// Every installed modem, one after the other: one busy is told apart from one read, and every
// family is written once for both. Model names keep their quotes and backslashes.
TEST_F(CtlMetricsTest, EveryInstalledModemIsReadAndABusyOneToldApart) {
    sim::InProcessModem second(clock, {});
    second.attach("VXCTL2");
    const std::string odd = "Veltrix \"Server\" Modem \\ 2";
    sessiontest::ModemRegistry registry;
    // The hive's text as regedit writes it, with its own escapes.
    registry.install({{"0000", "Veltrix Server Modem", "VXCTL"},
                      {"0001", "Veltrix \\\"Server\\\" Modem \\\\ 2", "VXCTL2"}});
    std::unique_ptr<plat::SerialPort> holder;
    ASSERT_EQ(plat::openSerialPort("VXCTL2", holder), 0u);
    std::vector<Sample> samples = Metrics({}, 3, false);
    EXPECT_EQ(ValueOf(samples, "veltrix_scrape_success",
                      {{"model", "Veltrix Server Modem"}, {"port", "VXCTL"}}),
              1);
    EXPECT_EQ(ValueOf(samples, "veltrix_scrape_success",
                      {{"model", odd}, {"port", "VXCTL2"}, {"kind", "port-in-use"}}),
              0);
    holder.reset();
    samples = Metrics({}, 0, false);
    EXPECT_EQ(ValueOf(samples, "veltrix_layer1_up", {{"model", odd}, {"port", "VXCTL2"}}), 1);
    EXPECT_EQ(ValueOf(samples, "veltrix_layer1_up", {{"model", "Veltrix Server Modem"}}), 1);
}

// Ended by a signal mid-reading: the port closed as at every end, the exposition still whole.
TEST_F(CtlMetricsTest, ASignalMidReadingStillGivesTheWholeExpositionWithTheKindInterrupted) {
    modem.faults().replyDelayMs = 300;
    clock.schedule(clock.monotonicMs() + 700, [] { ui::requestEnd(SIGTERM); });
    const CtlResult r = Ctl({"metrics"});
    ui::clearEndRequest();
    EXPECT_EQ(r.status, 128 + SIGTERM);
    EXPECT_EQ(vxtest::PromtoolCheck(r.out).value_or(""), "") << r.out;
    const std::vector<Sample> samples = vxtest::ReadExposition(r.out);
    EXPECT_EQ(ValueOf(samples, "veltrix_scrape_success", {{"kind", "interrupted"}}), 0);
    EXPECT_FALSE(modem.isOpen());
    EXPECT_EQ(CommandsSent().back(), "ATE1");
}

}  // namespace
}  // namespace ctltest
