// veltrix-panel: the control panel program that loads the applet module and runs it.
#include <iostream>
#include <string>
#include <vector>

#include "host/applet_module.h"
#include "host/front_end.h"
#include "host/panel_options.h"
#include "host/panel_window.h"
#include "platform/sys/version.h"
#include "platform/ui/end_request.h"
#include "platform/ui/end_signals.h"

int main(int argc, char** argv) {
    const PanelOptions options = ParsePanelOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::cerr << "veltrix-panel: " << options.error << "\n";
        return 2;
    }
    if (options.version) {
        std::cout << "veltrix-panel " << plat::productVersion() << "\n";
        return 0;
    }
    if (options.help) {
        std::cout << UsageText();
        return 0;
    }
    AppletModule module;
    std::string error;
    if (!module.Load(DefaultModulePath(), error)) {
        std::cerr << "veltrix-panel: cannot load the applet module: " << error << "\n";
        return 1;
    }
    const std::unique_ptr<FrontEnd> frontEnd = OpenFrontEnd(error);
    if (!frontEnd) {
        std::cerr << "veltrix-panel: " << error << "\n";
        return 1;
    }
    ui::requestEndOnSignals();
    int status = 0;
    try {
        PanelWindow window(module.exports());
        status = window.Run(options.open);
    } catch (const ui::EndRequested&) {
        // The applet has closed its session on the way here; the terminal is given back next.
    }
    // A request may also have ended the applet just before the panel closed on its own.
    return ui::endRequested() != 0 ? ui::endSignalStatus(ui::endRequested()) : status;
}
