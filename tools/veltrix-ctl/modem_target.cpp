#include "tools/veltrix-ctl/modem_target.h"

#include <vector>

#include "res/string_table.h"
#include "session/installed_modems.h"
#include "tools/veltrix-ctl/ctl_session.h"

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

std::optional<Failure> FindModemPort(const std::string& model, const std::string& port,
                                     ModemTarget& target) {
    if (!port.empty()) {
        target = {"", port};
        return std::nullopt;
    }
    const std::vector<InstalledModem> entries = InstalledModems();
    if (entries.empty()) return Failure(FailureKind::NoModem, OneLine(StringText(IDS_NO_MODEM)));
    const InstalledModem* picked = nullptr;
    if (!model.empty()) {
        for (const InstalledModem& e : entries) {
            if (model == e.model) picked = &e;
        }
        if (picked == nullptr) {
            return Failure(FailureKind::NoModem, "no modem of model \"" + model + "\" installed",
                           "modem");
        }
    } else if (entries.size() == 1) {
        picked = &entries.front();
    } else {
        std::string message = "several modems installed (";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            message += (i > 0 ? ", \"" : "\"") + entries[i].model + "\"";
        }
        message += "); name one with --modem or give --port";
        return Failure(FailureKind::SeveralModems, message);
    }
    target = {picked->model, picked->port};
    return std::nullopt;
}

}  // namespace vxctl
