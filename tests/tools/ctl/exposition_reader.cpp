/*
 * Parses metrics text strictly, so that a test fails on malformed output, and can put the same
 * text before promtool for a second verdict. ReadExposition hands each sample line to ReadSample,
 * which calls ReadLabelValue for each quoted value. These two helpers share one cursor, the index
 * at, which moves only forward through the line. PromtoolCheck stands apart and goes through a
 * temporary file and a shell.
 */
#include "tests/tools/ctl/exposition_reader.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/temp_dir.h"

namespace vxtest {

namespace {

// Expects at just after the opening quote and leaves it just after the closing one, so the caller
// goes on with a comma or the closing brace.
std::string ReadLabelValue(const std::string& line, std::size_t& at) {
    std::string value;
    for (; at < line.size() && line[at] != '"'; ++at) {
        if (line[at] != '\\') {
            value += line[at];
            continue;
        }
        // A backslash that ends the line leaves the loop with at equal to the size, so the check
        // below reports an unclosed value.
        if (++at == line.size()) break;
        switch (line[at]) {
            case '\\':
            case '"':
                value += line[at];
                break;
            case 'n':
                value += '\n';
                break;
            default:
                throw std::runtime_error("unknown escape in: " + line);
        }
    }
    if (at == line.size()) throw std::runtime_error("unclosed label value in: " + line);
    ++at;
    return value;
}

Sample ReadSample(const std::string& line) {
    Sample sample;
    std::size_t at = line.find_first_of("{ ");
    if (at == std::string::npos) throw std::runtime_error("no value in: " + line);
    sample.name = line.substr(0, at);
    if (line[at] == '{') {
        ++at;
        while (at < line.size() && line[at] != '}') {
            const std::size_t equals = line.find("=\"", at);
            if (equals == std::string::npos) throw std::runtime_error("bad label in: " + line);
            const std::string name = line.substr(at, equals - at);
            at = equals + 2;
            sample.labels[name] = ReadLabelValue(line, at);
            // A comma after the last label is accepted too, as the loop then meets the closing
            // brace.
            if (at < line.size() && line[at] == ',') ++at;
        }
        if (at == line.size()) throw std::runtime_error("unclosed labels in: " + line);
        ++at;
    }
    if (at >= line.size() || line[at] != ' ') throw std::runtime_error("no value in: " + line);
    std::size_t used = 0;
    const std::string value = line.substr(at + 1);
    sample.value = std::stoll(value, &used);
    // std::stoll stops at the first character that is no digit: "1.5" uses 1 of 3 characters and
    // is refused, as is a timestamp after the value.
    if (used != value.size()) throw std::runtime_error("bad value in: " + line);
    return sample;
}

}  // namespace

std::vector<Sample> ReadExposition(const std::string& text) {
    std::vector<Sample> samples;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.starts_with('#')) continue;
        samples.push_back(ReadSample(line));
    }
    return samples;
}

std::optional<std::string> PromtoolCheck(const std::string& text) {
    if (std::system("command -v promtool >/dev/null 2>&1") != 0) return std::nullopt;
    TempDir dir;
    const std::string file = dir.path() + "/metrics.prom";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before promtool reads it.
    std::ofstream(file) << text;
    FILE* run = ::popen(("promtool check metrics <" + file + " 2>&1").c_str(), "r");
    if (run == nullptr) throw std::runtime_error("cannot run promtool");
    std::string said;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, run) != nullptr) said += buffer;
    const int status = ::pclose(run);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
    // A failure without output gets words of its own, because an empty result means the text
    // passed.
    return said.empty() ? "promtool failed without a word" : said;
}

}  // namespace vxtest
