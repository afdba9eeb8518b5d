/*
 * Checks how parseCommandLine cuts a line into commands and each command into prefix, name,
 * argument, operator and value. The parser is called directly, with no modem or clock. One test
 * runs a table of whole lines and compares the command texts and the two flags; the other looks at
 * the separate fields of single commands.
 */
#include "sim/command_line.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

std::vector<std::string> texts(const CommandLine& line) {
    std::vector<std::string> t;
    for (const Command& c : line.commands) t.push_back(c.text);
    return t;
}

TEST(CommandLine, SplitsALineIntoItsCommandsAsAHayesModemReadsIt) {
    struct Case {
        const char* line;
        bool isAt;
        std::vector<std::string> commands;
        bool syntaxError;
    };
    // Texts come back in upper case and without spaces. Commands ahead of a fault are kept:
    // "ATE0#V1" yields E0 together with the error flag. Length alone does not decide an address:
    // six digits pass in "!de00b1" but fail in "!00E2E0".
    const Case cases[] = {
        {"ATE0Q0V1", true, {"E0", "Q0", "V1"}, false},
        {"ate1&w", true, {"E1", "&W"}, false},
        {"At", true, {}, false},
        {"AT E 1 &W", true, {"E1", "&W"}, false},
        {"AT+ISW?", true, {"+ISW?"}, false},
        {"AT+ISW=128", true, {"+ISW=128"}, false},
        {"AT+IH=09;+IN=05", true, {"+IH=09;", "+IN=05"}, false},
        {"AT&Z5=01555123400", true, {"&Z5=01555123400"}, false},
        {"AT&Z4=", true, {"&Z4="}, false},
        {"ATD555-1234", true, {"D555-1234"}, false},
        {"AT!00E2", true, {"!00E2"}, false},
        {"AT!de00b1", true, {"!DE00B1"}, false},
        {"ATI14", true, {"I14"}, false},
        {"xxAT&V", true, {"&V"}, false},
        {"+++", false, {}, false},
        {"", false, {}, false},
        {"ATE0#V1", true, {"E0"}, true},
        {"AT!00E", true, {}, true},
        {"AT!00E2E0", true, {}, true},
        {"AT&Z4", true, {}, true},
        {"AT&", true, {}, true},
        {"AT+", true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandLine parsed = parseCommandLine(c.line);
        EXPECT_EQ(parsed.isAt, c.isAt);
        EXPECT_EQ(texts(parsed), c.commands);
        EXPECT_EQ(parsed.syntaxError, c.syntaxError);
    }
}

TEST(CommandLine, SeparatesNamesNumbersAndValues) {
    const CommandLine parsed = parseCommandLine("AT&Z6=5551235");
    // An assertion, not an expectation, because the lines below index commands[0].
    ASSERT_EQ(parsed.commands.size(), 1u);
    EXPECT_EQ(parsed.commands[0].prefix, '&');
    EXPECT_EQ(parsed.commands[0].name, "Z");
    EXPECT_EQ(parsed.commands[0].arg, "6");
    EXPECT_EQ(parsed.commands[0].op, '=');
    EXPECT_EQ(parsed.commands[0].value, "5551235");

    const CommandLine query = parseCommandLine("at+im?");
    ASSERT_EQ(query.commands.size(), 1u);
    EXPECT_EQ(query.commands[0].prefix, '+');
    EXPECT_EQ(query.commands[0].name, "IM");
    EXPECT_EQ(query.commands[0].op, '?');

    const CommandLine dial = parseCommandLine("ATD 9,555 1236");
    ASSERT_EQ(dial.commands.size(), 1u);
    EXPECT_EQ(dial.commands[0].name, "D");
    // The space is dropped but the comma stays in the dial string.
    EXPECT_EQ(dial.commands[0].arg, "9,5551236");
}

}  // namespace
}  // namespace sim
