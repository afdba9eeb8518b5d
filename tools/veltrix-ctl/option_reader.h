// ReadOptions: getopt_long over a list of words, for the program's options and for each
// command's own.
//
// words are the arguments without the program name. Reading stops at the first word that is not
// an option ("+"); the words after the options go to operands. onOption gets each option's code
// (the short letter or the long option's value) and its argument (empty when it has none) and
// returns an error text for a value it refuses. The result's message is "" when everything was
// understood, else one line naming the first wrong word; its option is the long name (without
// dashes) of the option whose value was refused or missing, "" for a word that is no option.
#pragma once

#include <getopt.h>

#include <functional>
#include <string>
#include <vector>

namespace vxctl {

using OptionHandler = std::function<std::string(int code, const std::string& argument)>;

// For commands without options of their own.
inline const option kNoOptions[] = {{nullptr, 0, nullptr, 0}};
inline std::string NoOption(int, const std::string&) { return {}; }
// A handler for a command whose one option is a switch: sets flag.
inline OptionHandler SetFlag(bool& flag) {
    return [&flag](int, const std::string&) {
        flag = true;
        return std::string();
    };
}

struct OptionComplaint {
    std::string message;
    std::string option;
};

OptionComplaint ReadOptions(const std::vector<std::string>& words, const char* shortOptions,
                            const option* longOptions, const OptionHandler& onOption,
                            std::vector<std::string>& operands);

}  // namespace vxctl
