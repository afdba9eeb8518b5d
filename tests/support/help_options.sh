# shellcheck shell=bash
# help_options.sh: sourced by the tests that hold a program's --help against its manual page and
# its shell completion.
#
# option_words: the options named in the text on stdin, -x and --long-name, once each and sorted;
#   the hyphens within words (by-id, VN3-VN4) and a lone "-" are none.
# help_commands: the commands of a --help text on stdin: the first words of the lines of its
#   "Commands:" paragraph that begin two blanks in.

option_words() {
    tr -c 'A-Za-z0-9_-' '\n' | grep -xE -- '-[A-Za-z]|--[a-z][a-z0-9-]*[a-z0-9]' | sort -u
}

help_commands() {
    awk '/^Commands:$/ { on = 1; next } /^$/ { on = 0 } on && /^  [a-z]/ { print $1 }' | sort -u
}
