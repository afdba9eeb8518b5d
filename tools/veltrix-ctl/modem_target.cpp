/*
 * Settles which port to open before anything is opened. A port given wins outright; otherwise the
 * installed modems are listed and narrowed to one, by model or by being alone. target is written
 * on success and error on failure, never both.
 */
#include "tools/veltrix-ctl/modem_target.h"

#include <vector>

#include "res/string_table.h"
#include "session/installed_modems.h"
#include "tools/veltrix-ctl/ctl_session.h"
#include "tools/veltrix-ctl/exit_status.h"

namespace vxctl {

std::vector<InstalledModem> InstalledModems() {
    std::vector<InstalledModem> modems;
    const std::unique_ptr<ModemEntry> first = ReadInstalledModems();
    // first owns the chain and e merely walks it, so first has to live until the loop ends.
    for (const ModemEntry* e = first.get(); e != nullptr; e = e->next.get()) {
        modems.push_back({e->keyName, e->model, e->attachedTo});
    }
    return modems;
}

int FindModemPort(const std::string& model, const std::string& port, ModemTarget& target,
                  std::string& error) {
    if (!port.empty()) {
        // The port is not looked up among the installed modems, and a model given with it is
        // ignored.
        target = {"", port};
        return EXIT_DONE;
    }
    const std::vector<InstalledModem> entries = InstalledModems();
    if (entries.empty()) {
        error = OneLine(StringText(IDS_NO_MODEM));
        return EXIT_NO_MODEM;
    }
    const InstalledModem* picked = nullptr;
    if (!model.empty()) {
        for (const InstalledModem& e : entries) {
            // No break here, so the last match wins: of models A, B, A, the third entry is taken.
            if (model == e.model) picked = &e;
        }
        if (picked == nullptr) {
            error = "no modem of model \"" + model + "\" installed";
            return EXIT_NO_MODEM;
        }
    } else if (entries.size() == 1) {
        picked = &entries.front();
    } else {
        error = "several modems installed (";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            error += (i > 0 ? ", \"" : "\"") + entries[i].model + "\"";
        }
        error += "); name one with --modem or give --port";
        return EXIT_USAGE;
    }
    target = {picked->model, picked->port};
    return EXIT_DONE;
}

}  // namespace vxctl
