// Exposition: metrics in Prometheus' text exposition format (version 0.0.4), as the node
// exporter's textfile collector reads them. Every family is a gauge; Text() writes each family
// once, in the order of its first sample, as "# HELP", "# TYPE name gauge" and its samples
// (name{label="value",...} value) in the order added.
//
// LabelValue(text): text as a label value between its quotes. Backslash, double quote and line
// feed take the format's escapes; other controls and direction overrides become the text \xNN,
// as on a terminal; bytes that are not UTF-8 are read as Latin-1 (as the JSON output reads
// them), so that the whole text is UTF-8 and acts on no terminal it is printed to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vxctl {

// help: one line of the program's own, without backslashes.
struct MetricFamily {
    std::string_view name;
    std::string_view help;
};

struct MetricLabel {
    std::string_view name;
    std::string value;
};

class Exposition {
public:
    void Add(const MetricFamily& family, const std::vector<MetricLabel>& labels,
             std::int64_t value);
    std::string Text() const;

private:
    struct Family {
        std::string_view name;
        std::string_view help;
        std::vector<std::string> samples;
    };
    std::vector<Family> families_;
};

std::string LabelValue(std::string_view text);

}  // namespace vxctl
