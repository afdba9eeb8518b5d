/*
 * Turns the words of the command line into a PanelOptions and holds the help text.
 * ParsePanelOptions lets getopt_long classify the words in turn, and Complaint puts the first one
 * it rejects into options.error, which ends the parsing. Flags read before that word stay set, so
 * a caller has to look at error first. The scan lives in the C library's globals, so two parses
 * must not run at the same time.
 */
#include "host/panel_options.h"

#include <getopt.h>

#include "platform/sys/argument_vector.h"

namespace {

// Beyond the range of a character, so --open, which has no short form, cannot be taken for an
// option letter.
enum : int { kOpen = 256 };

const option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"open", no_argument, nullptr, kOpen},
    {nullptr, 0, nullptr, 0},
};

// What getopt_long stopped at, in words: optopt names a known long option given a value, or the
// unknown letter of a short one.
std::string Complaint(const std::string& arg, int optopt) {
    // For "--help=x" optopt is 'h' and the answer is "option '--help' takes no value"; an unknown
    // "--foo" leaves optopt at 0 and falls through to "unknown argument '--foo'".
    const bool longOption = arg.rfind("--", 0) == 0;
    if (longOption && optopt != 0)
        return "option '" + arg.substr(0, arg.find('=')) + "' takes no value";
    if (longOption || arg.size() < 2 || arg[0] != '-') return "unknown argument '" + arg + "'";
    return std::string("unknown option '-") + static_cast<char>(optopt) + "'";
}

}  // namespace

PanelOptions ParsePanelOptions(const std::vector<std::string>& args) {
    PanelOptions options;
    plat::ArgumentVector line("veltrix-panel", args);

    // getopt_long keeps its state in globals: start afresh, print nothing ourselves, and stop at
    // the first word that is not an option ("+").
    optind = 0;
    opterr = 0;
    for (;;) {
        // Remembered before the call, which may move optind past the word it rejects; Complaint
        // needs that word. On the first turn optind is still 0, while the scan starts at 1, after
        // the program name.
        const int previous = optind == 0 ? 1 : optind;
        const int c = ::getopt_long(line.argc(), line.argv(), "+hV", kLongOptions, nullptr);
        if (c == -1) break;
        switch (c) {
            case 'h':
                options.help = true;
                break;
            case 'V':
                options.version = true;
                break;
            case kOpen:
                options.open = true;
                break;
            default:
                options.error = Complaint(line.word(previous), optopt);
                break;
        }
        if (!options.error.empty()) break;
    }
    // getopt_long also returns -1 at a word that is no option, with optind left on it: for "--open
    // file" argc is 3 and optind 2, so "file" is reported.
    if (options.error.empty() && optind < line.argc()) {
        options.error = Complaint(line.word(optind), 0);
    }
    if (!options.error.empty()) options.error += "; try 'veltrix-panel --help'";
    return options;
}

// The exit statuses and the default module path repeat what PanelWindow::Run, main and
// DefaultModulePath do, so a change there has to be made here too.
std::string UsageText() {
    return "Usage: veltrix-panel [--open] [--help] [--version]\n"
           "\n"
           "The control panel of the Veltrix Server Modem: loads the applet module tavorin.so and\n"
           "opens it when asked (the \"Open\" button), or at once with --open.\n"
           "\n"
           "      --open     open the applet at once and exit when it is closed\n"
           "  -h, --help     show this text\n"
           "  -V, --version  show the version and exit\n"
           "\n"
           "Keys: Tab and Shift+Tab move between controls, Space presses a button, Enter is the\n"
           "default button, Esc is Cancel, Alt+letter picks a control, Ctrl+PgUp and Ctrl+PgDn\n"
           "change the page; in the panel's window Enter opens the applet and q quits.\n"
           "\n"
           "Exit status: 0 when the applet was last closed with OK and its settings were stored,\n"
           "1 otherwise (cancelled, failed, module not loaded, no terminal front end), 2 for a\n"
           "wrong argument.\n"
           "\n"
           "Files and environment:\n"
           "  VELTRIX_MODULE    the applet module to load, an absolute path\n"
           "                    (default: ../lib/veltrix/tavorin.so from this program's folder)\n"
           "  VELTRIX_REGISTRY  the registry hive listing the installed modems\n"
           "                    (default: /etc/veltrix/system.reg)\n"
           "  VELTRIX_WINDIR    where the diagnostic dump LINKDIAG.TXT is written\n"
           "                    (default: $XDG_STATE_HOME/veltrix, else ~/.local/state/veltrix)\n"
           "  XDG_STATE_HOME    the base of the default dump directory\n"
           "  VELTRIX_DATETIME_SETTINGS  the program (and its arguments, split on blanks, no\n"
           "                    shell) that \"Date & Time Properties\" starts\n"
           "                    (default: gnome-control-center datetime)\n"
           "  NO_COLOR          any value: draw without colours\n"
           "  TERM, LANG, LC_ALL  the terminal's abilities; a UTF-8 locale draws lines and "
           "symbols\n"
           "  TZ                the local time of the modem's clock and the dump's header\n"
           "\n"
           "The serial port needs membership of the group dialout; see veltrix-panel(1).\n";
}
