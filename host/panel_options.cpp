#include "host/panel_options.h"

PanelOptions ParsePanelOptions(const std::vector<std::string>& args)
{
    PanelOptions options;
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--open") {
            options.open = true;
        } else {
            options.error = "unknown argument '" + arg + "'";
            break;
        }
    }
    return options;
}

std::string UsageText()
{
    return "Usage: veltrix-panel [--open] [--help]\n"
           "\n"
           "The control panel of the Veltrix Server Modem: loads the applet module tavorin.so and\n"
           "opens it when asked (the \"Open\" button), or at once with --open.\n"
           "\n"
           "  --open    open the applet at once and exit when it is closed\n"
           "  --help    show this text\n"
           "\n"
           "Exit status: 0 when the applet was last closed with OK and its settings were stored,\n"
           "1 otherwise (cancelled, failed, module not loaded, no terminal front end), 2 for a\n"
           "wrong argument.\n"
           "\n"
           "Files and environment:\n"
           "  VELTRIX_MODULE    the applet module to load (default: tavorin.so beside this program)\n"
           "  VELTRIX_REGISTRY  the registry hive listing the installed modems\n"
           "                    (default: /etc/veltrix/system.reg)\n"
           "  VELTRIX_WINDIR    where the diagnostic dump LINKDIAG.TXT is written\n"
           "                    (default: $XDG_STATE_HOME/veltrix, else ~/.local/state/veltrix)\n"
           "  XDG_STATE_HOME    the base of the default dump directory\n";
}
