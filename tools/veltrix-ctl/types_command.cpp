// types: the switch types set --switch-type takes, the one list for every other program (the
// web console, the shell completion).
#include "config/isdn_settings.h"
#include "tools/veltrix-ctl/ctl_command.h"
#include "tools/veltrix-ctl/exit_status.h"
#include "tools/veltrix-ctl/option_reader.h"

namespace vxctl {

std::vector<Record> SwitchTypeRecords() {
    std::vector<Record> types;
    for (std::size_t i = 0; i < SWITCH_TYPE_NAMES.size(); ++i) {
        IsdnSettings record;
        record.switchIndex = static_cast<int>(i);
        // On a multipoint line, as the page shows the type once chosen.
        const SettingsFields use = FieldsInUse(record);
        const std::string_view name = SWITCH_TYPE_NAMES[i];
        std::string code = std::to_string(record.switchBit());
        code.resize(3, ' ');  // the names in one column
        Record type;
        type.Number("code", "Code", record.switchBit())
            .Text("name", "Name", name)
            .Text("short", "Short", SwitchTypeShortName(name))
            .Flag("spids", "SPIDs", use.spids, "yes", "no")
            .Flag("pointToPoint", "Point to Point", use.pointToPoint, "yes", "no")
            .Summary(code + "  " + std::string(name) + (use.spids ? "  (SPIDs)" : ""));
        types.push_back(std::move(type));
    }
    return types;
}

int RunTypes(CommandRun& run) {
    if (const int status = run.ReadArguments("", kNoOptions, NoOption); status != EXIT_DONE)
        return status;
    Record result;
    result.Text("command", "Command", run.name).List("types", "Types", SwitchTypeRecords());
    run.Print(result);
    return EXIT_DONE;
}

}  // namespace vxctl
