#include "tools/veltrix-ctl/option_reader.h"

namespace vxctl {

namespace {

// What getopt_long stopped at, in words.
std::string Complaint(const std::string& word, int code, int optopt)
{
    const bool longOption = word.rfind("--", 0) == 0;
    const std::string name = longOption ? word.substr(0, word.find('=')) : word.substr(0, 2);
    if (code == ':') return "option '" + name + "' needs a value";
    if (longOption && optopt != 0) return "option '" + name + "' takes no value";
    if (longOption || word.size() < 2) return "unknown option '" + name + "'";
    return std::string("unknown option '-") + static_cast<char>(optopt) + "'";
}

}  // namespace

std::string ReadOptions(const std::vector<std::string>& words, const char* shortOptions,
                        const option* longOptions, const OptionHandler& onOption,
                        std::vector<std::string>& operands)
{
    std::vector<std::string> argvWords{"veltrix-ctl"};
    argvWords.insert(argvWords.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& w : argvWords) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(argvWords.size());
    // getopt_long keeps its state in globals: start afresh, stay silent, stop at the first word
    // that is no option, and tell a missing value from an unknown option.
    const std::string spec = std::string("+:") + shortOptions;
    optind = 0;
    opterr = 0;
    for (;;) {
        const int before = optind == 0 ? 1 : optind;
        const int code = ::getopt_long(argc, argv.data(), spec.c_str(), longOptions, nullptr);
        if (code == -1) break;
        if (code == '?' || code == ':') {
            return Complaint(argvWords[static_cast<std::size_t>(before)], code, optopt);
        }
        if (std::string error = onOption(code, optarg != nullptr ? optarg : ""); !error.empty()) {
            return error;
        }
    }
    operands.assign(argvWords.begin() + optind, argvWords.end());
    return {};
}

}  // namespace vxctl
