// modems: the installed modems as the selection dialog lists them, without opening any port.
#include <algorithm>

#include "platform/sys/text.h"
#include "tools/veltrix-ctl/ctl_command.h"
#include "tools/veltrix-ctl/exit_status.h"
#include "tools/veltrix-ctl/option_reader.h"

namespace vxctl {

int RunModems(CommandRun& run) {
    if (const int status = run.ReadArguments("", kNoOptions, NoOption); status != EXIT_DONE)
        return status;
    std::vector<InstalledModem> modems = InstalledModems();
    // The dialog's rows: sorted without regard to case, equal ones in the order read.
    std::stable_sort(modems.begin(), modems.end(),
                     [](const InstalledModem& a, const InstalledModem& b) {
                         return plat::lessNoCase(a.model, b.model);
                     });
    // Its first row is selected, and OK takes the last entry of that row's model.
    const InstalledModem* selected = nullptr;
    for (const InstalledModem& m : modems) {
        if (m.model == modems.front().model) selected = &m;
    }
    std::vector<Record> items;
    for (const InstalledModem& m : modems) {
        Record item;
        item.Text("key", "Key", m.key)
            .Text("model", "Model", m.model)
            .Text("port", "Port", m.port)
            .Flag("selected", "Selected", &m == selected, "yes", "no")
            .Summary(m.key + "  " + m.port + "  " + m.model +
                     (&m == selected ? "  (selected)" : ""));
        items.push_back(std::move(item));
    }
    Record result;
    result.Text("command", "Command", run.name).List("modems", "Modems", std::move(items));
    run.Print(result);
    return EXIT_DONE;
}

}  // namespace vxctl
