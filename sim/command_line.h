// Splitting one AT command line into its commands, as a Hayes modem reads it.
//
// parseCommandLine() takes the line without its CR. A line is a command line when it holds "AT"
// (either case); anything before that is line noise and ignored. Spaces in the body are ignored,
// except in the value of a stored number.
// The body is read left to right:
//   letter [digits]          basic command: E0, Q1, V1, H, Z, I14, O, L2, M1, X4
//   D <rest of line>         dial
//   & letter [digits]        &W, &V, &F, &T9
//   &Z digits (=<rest>|?)    stored number slot
//   + NAME (?|=value) [;]    extended command, the value running to ';' or the end
//   ! hhhh [B digit]         memory display; it must end the line
// Parsing stops at the first thing that fits none of these: the commands before it are kept and
// syntaxError is set, so that they run and the line then answers "ERROR".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct Command {
    char prefix = 0;   // 0 basic, '&', '+' or '!'
    std::string name;  // upper case: "E", "D", "W", "Z", "ISW"; empty for '!'
    char op = 0;       // 0, '?' or '='
    std::string
        arg;  // the number ("14" of I14, "5" of &Z5), the dial string, or "hhhh[Bn]" for '!'
    std::string value;  // what follows '='
    std::string text;   // the command as typed, upper case, without spaces: "+ISW=4", "&Z5=", "I3"
};

struct CommandLine {
    bool isAt = false;
    std::vector<Command> commands;
    bool syntaxError = false;
};

CommandLine parseCommandLine(std::string_view line);

}  // namespace sim
