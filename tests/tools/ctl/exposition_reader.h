// What a scraper reads from a text exposition, for the tests: the samples with their labels
// unescaped, and promtool's verdict on the whole text.
//
// - ReadExposition(text): every sample line, in order; comment lines are skipped. A line that is
//   not a sample of the format (an unclosed quote, an unknown escape, no value) throws.
// - PromtoolCheck(text): promtool check metrics on the text: "" when it passes, else what it
//   says; nullopt when promtool is not installed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vxtest {

struct Sample {
    std::string name;
    std::map<std::string, std::string> labels;
    std::int64_t value = 0;
};

std::vector<Sample> ReadExposition(const std::string& text);
std::optional<std::string> PromtoolCheck(const std::string& text);

}  // namespace vxtest
