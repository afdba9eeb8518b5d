/*
 * Turns one modem's reading into labelled samples. A failed reading ends after its success and
 * time samples; a good one goes on to the layers, the lines and the settings. State codes are
 * parsed here from reading.codes, while the _up values are taken from reading.status as already
 * decoded, so the caller must fill both from the same answer.
 */
#include "tools/veltrix-ctl/modem_metrics.h"

#include "platform/sys/text.h"

namespace vxctl {

namespace {

// The families are built on string literals, which last as long as the program; Exposition keeps
// only views of them.
constexpr MetricFamily kScrapeSuccess{
    "veltrix_scrape_success",
    "1 when veltrix-ctl read the modem, 0 when it failed (the label kind says why)"};
constexpr MetricFamily kReadingTime{
    "veltrix_reading_timestamp_seconds",
    "When veltrix-ctl read the modem, or tried to, in seconds since the epoch"};
constexpr MetricFamily kLayer1State{
    "veltrix_layer1_state",
    "Layer 1 state code of the ISDN interface (1 deactivated, 2 awaiting activation, "
    "3 awaiting deactivation, 4 active; -1 unreadable)"};
constexpr MetricFamily kLayer1Up{"veltrix_layer1_up",
                                 "1 when layer 1 of the ISDN interface is active"};
constexpr MetricFamily kLinePresent{"veltrix_line_present", "1 when the modem has the ISDN line"};
constexpr MetricFamily kLayer2State{
    "veltrix_line_layer2_state",
    "Layer 2 state code of the line (1 connection released, 2 TEI requested, 3 awaiting release, "
    "4 connection established; -1 unreadable)"};
constexpr MetricFamily kLayer2Up{
    "veltrix_line_layer2_up",
    "1 when layer 1 is active and the line's layer 2 connection is established"};
constexpr MetricFamily kLayer3State{
    "veltrix_line_layer3_state",
    "Layer 3 code of the line (1 ready, or its EPID received; other codes not; -1 unreadable)"};
constexpr MetricFamily kLayer3Up{"veltrix_line_layer3_up",
                                 "1 when layer 1 is active and the line's layer 3 is ready"};
constexpr MetricFamily kSwitchType{
    "veltrix_switch_type_info", "The switch type the modem is set to (code 0: none of the list)"};
constexpr MetricFamily kLinkDiagnostics{"veltrix_link_diagnostics_enabled",
                                        "1 when the modem's link diagnostics are on"};
constexpr MetricFamily kClockInStep{
    "veltrix_clock_in_step", "1 when the modem's clock shows the local time (to the minute)"};

// The code's value: two hexadecimal digits, as the modem lists them; -1 for anything else.
std::int64_t StateCode(const std::string& code) {
    // "04" gives 4 and "1F" gives 1 * 16 + 15 = 31; "4", "" and "0G" give -1, which no pair of
    // digits can yield.
    if (code.size() != 2) return -1;
    const int high = plat::hexDigitValue(code[0]);
    const int low = plat::hexDigitValue(code[1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

}  // namespace

void AddModemMetrics(Exposition& out, const ModemReading& reading) {
    const std::vector<MetricLabel> modem{{"model", reading.target.model},
                                         {"port", reading.target.port}};
    // Appends to a copy, so modem stays as it is for the next sample, and model and port come
    // first in each label set.
    const auto with = [&modem](std::vector<MetricLabel> more) {
        std::vector<MetricLabel> labels = modem;
        labels.insert(labels.end(), more.begin(), more.end());
        return labels;
    };
    // After a failure the other fields may still hold their defaults. linePresent, for one, starts
    // as true and would report lines that were never read.
    if (!reading.failure.empty()) {
        // The extra label makes each kind of failure a series of its own, apart from the one a
        // successful reading writes.
        out.Add(kScrapeSuccess, with({{"kind", reading.failure}}), 0);
        out.Add(kReadingTime, modem, reading.time);
        return;
    }
    out.Add(kScrapeSuccess, modem, 1);
    out.Add(kReadingTime, modem, reading.time);
    out.Add(kLayer1State, modem, StateCode(reading.codes.layer1));
    out.Add(kLayer1Up, modem, reading.status.layer1.up);
    // Index i means the same line in codes, lines and linePresent; the label counts from 1, so
    // index 0 is line="1".
    const LineCodes* codes[] = {&reading.codes.line1, &reading.codes.line2};
    const LineState* lines[] = {&reading.status.line1, &reading.status.line2};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::vector<MetricLabel> line = with({{"line", std::to_string(i + 1)}});
        out.Add(kLinePresent, line, reading.linePresent[i]);
        if (reading.linePresent[i]) {
            out.Add(kLayer2State, line, StateCode(codes[i]->layer2));
            out.Add(kLayer3State, line, StateCode(codes[i]->layer3));
        }
        // Outside the condition on purpose of the series: a line the modem lacks still gets both
        // _up samples, though no state codes.
        out.Add(kLayer2Up, line, lines[i]->layer2.up);
        out.Add(kLayer3Up, line, lines[i]->layer3.up);
    }
    // The value is constantly 1 and the labels carry the information, so another switch type
    // appears as a new series, not as a changed value.
    out.Add(kSwitchType,
            with({{"code", std::to_string(reading.switchCode)}, {"name", reading.switchName}}), 1);
    out.Add(kLinkDiagnostics, modem, reading.linkDiagnostics);
    // Tests whether there is a value, not what it is: a clock out of step gives a sample of 0, a
    // modem without a clock gives none.
    if (reading.clockInStep) out.Add(kClockInStep, modem, *reading.clockInStep);
}

}  // namespace vxctl
