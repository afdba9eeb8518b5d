/*
 * Collects metric samples as finished lines and joins them into one text at the end. Add files
 * each line under its family, so a family's samples stay together even when calls for several
 * modems alternate between families. Label values are escaped by LabelValue on the way in; names
 * and help go out as given.
 */
#include "tools/veltrix-ctl/exposition.h"

#include <algorithm>

#include "platform/sys/text.h"

namespace vxctl {

namespace {

// A backslash in the text stands for itself.
std::string EscapedBackslashes(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        escaped += c;
        if (c == '\\') escaped += '\\';
    }
    return escaped;
}

}  // namespace

std::string LabelValue(std::string_view text) {
    std::string value;
    plat::forEachCodePoint(text, [&value](std::uint32_t cp, std::string_view bytes, bool utf8) {
        if (cp == '\\' || cp == '"') {
            value += '\\';
            value += static_cast<char>(cp);
        } else if (cp == '\n') {
            // Tested ahead of isControl, because a line feed is a control too and has its own
            // escape.
            value += "\\n";
        } else if (plat::isControl(cp) || plat::isDirectionOverride(cp)) {
            // terminalSafe writes a backslash of its own, which the format would read as an
            // escape, so it is doubled: byte 0x07 becomes \x07 and goes out as \\x07.
            value += EscapedBackslashes(plat::terminalSafe(bytes));
        } else {
            value += utf8 ? std::string(bytes) : plat::latin1ToUtf8(bytes);
        }
    });
    return value;
}

void Exposition::Add(const MetricFamily& family, const std::vector<MetricLabel>& labels,
                     std::int64_t value) {
    // The name alone decides the family, so the help of its first sample stands. Both are kept as
    // views: the text behind them must outlive this object.
    auto it = std::find_if(families_.begin(), families_.end(),
                           [&family](const Family& f) { return f.name == family.name; });
    if (it == families_.end())
        it = families_.insert(families_.end(), {family.name, family.help, {}});
    std::string sample(family.name);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        sample += (i == 0 ? "{" : ",");
        sample += std::string(labels[i].name) + "=\"" + LabelValue(labels[i].value) + "\"";
    }
    if (!labels.empty()) sample += "}";
    it->samples.push_back(sample + " " + std::to_string(value));
}

std::string Exposition::Text() const {
    std::string text;
    for (const Family& f : families_) {
        text += "# HELP " + std::string(f.name) + " " + std::string(f.help) + "\n";
        text += "# TYPE " + std::string(f.name) + " gauge\n";
        for (const std::string& sample : f.samples) text += sample + "\n";
    }
    return text;
}

}  // namespace vxctl
