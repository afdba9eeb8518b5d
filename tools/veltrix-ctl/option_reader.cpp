#include "tools/veltrix-ctl/option_reader.h"

#include "platform/sys/argument_vector.h"

namespace vxctl {

namespace {

// What getopt_long stopped at, in words.
std::string Complaint(const std::string& word, int code, int optopt) {
    const bool longOption = word.rfind("--", 0) == 0;
    const std::string name = longOption ? word.substr(0, word.find('=')) : word.substr(0, 2);
    if (code == ':') return "option '" + name + "' needs a value";
    if (longOption && optopt != 0) return "option '" + name + "' takes no value";
    if (longOption || word.size() < 2) return "unknown option '" + name + "'";
    return std::string("unknown option '-") + static_cast<char>(optopt) + "'";
}

// The long name of the option with this code; "" for none.
std::string LongName(const option* longOptions, int code) {
    for (const option* o = longOptions; o->name != nullptr; ++o) {
        if (o->val == code) return o->name;
    }
    return {};
}

}  // namespace

OptionComplaint ReadOptions(const std::vector<std::string>& words, const char* shortOptions,
                            const option* longOptions, const OptionHandler& onOption,
                            std::vector<std::string>& operands) {
    plat::ArgumentVector line("veltrix-ctl", words);
    // getopt_long keeps its state in globals: start afresh, stay silent, stop at the first word
    // that is no option, and tell a missing value from an unknown option.
    const std::string optionString = std::string("+:") + shortOptions;
    optind = 0;
    opterr = 0;
    for (;;) {
        const int before = optind == 0 ? 1 : optind;
        const int code =
            ::getopt_long(line.argc(), line.argv(), optionString.c_str(), longOptions, nullptr);
        if (code == -1) break;
        if (code == '?' || code == ':') {
            const std::string word = line.word(before);
            // A known option used wrongly is named; an unknown one is no option of ours.
            const bool known = code == ':' || (word.rfind("--", 0) == 0 && optopt != 0);
            return {Complaint(word, code, optopt),
                    known ? LongName(longOptions, optopt) : std::string()};
        }
        if (std::string error = onOption(code, optarg != nullptr ? optarg : ""); !error.empty()) {
            return {std::move(error), LongName(longOptions, code)};
        }
    }
    for (int i = optind; i < line.argc(); ++i) operands.push_back(line.word(i));
    return {};
}

}  // namespace vxctl
