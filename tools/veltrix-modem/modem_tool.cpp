#include "tools/veltrix-modem/modem_tool.h"

#include <optional>

#include "platform/sys/registry.h"
#include "tools/veltrix-modem/modem_installer.h"

namespace veltrix {

namespace {

constexpr const char* kUsage =
    "usage: veltrix-modem list\n"
    "       veltrix-modem add --model TEXT --port NAME\n"
    "       veltrix-modem remove KEY\n"
    "       veltrix-modem --help\n"
    "\n"
    "Installs modems for the Veltrix Server Modem utility in the registry hive\n"
    "($VELTRIX_REGISTRY, else /etc/veltrix/system.reg).\n"
    "  list    the installed modems: key, model, COM name and device\n"
    "  add     installs a modem; NAME is COMn or a device path (/dev/ttyUSB0, a link...),\n"
    "          which gets a COM name of its own\n"
    "  remove  uninstalls the modem of that key (0000, 0001, ...)\n"
    "Comments in the hive file are not kept when it is rewritten.\n";

int usageError(std::ostream& err, const std::string& what)
{
    err << "veltrix-modem: " << what << "\n" << kUsage;
    return kExitUsage;
}

// Loads the hive; refuses a malformed one with its problems listed.
bool load(const std::string& path, plat::HiveFile& hive, std::ostream& err)
{
    if (const plat::Error e = plat::loadHiveFile(path, hive); e != plat::ERROR_SUCCESS) {
        err << "veltrix-modem: cannot read " << path << ": " << plat::errorText(e) << "\n";
        return false;
    }
    if (!hive.problems.empty()) {
        for (const std::string& p : hive.problems) err << p << "\n";
        err << "veltrix-modem: " << path << " is malformed; fix it first, it was not changed\n";
        return false;
    }
    return true;
}

bool save(const std::string& path, const plat::HiveFile& hive, std::ostream& err)
{
    if (const plat::Error e = plat::saveHiveFile(path, hive); e != plat::ERROR_SUCCESS) {
        err << "veltrix-modem: cannot write " << path << ": " << plat::errorText(e) << "\n";
        return false;
    }
    return true;
}

void print(std::ostream& out, const InstalledModem& m)
{
    out << m.key << "\t" << m.model << "\t" << m.attachedTo;
    if (!m.device.empty()) out << "\t" << m.device;
    out << "\n";
}

int list(const std::string& path, std::ostream& out, std::ostream& err)
{
    plat::HiveFile hive;
    if (!load(path, hive, err)) return kExitFailed;
    const std::vector<InstalledModem> modems = ModemInstaller(hive).list();
    if (modems.empty()) out << "No modems installed.\n";
    for (const InstalledModem& m : modems) print(out, m);
    return kExitOk;
}

int add(const std::vector<std::string>& args, const std::string& path, std::ostream& out, std::ostream& err)
{
    std::optional<std::string> model;
    std::optional<std::string> port;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::optional<std::string>* target = a == "--model" ? &model : a == "--port" ? &port : nullptr;
        if (target != nullptr) {
            if (i + 1 == args.size()) return usageError(err, a + " needs a value");
            *target = args[++i];
        } else if (a.rfind("--model=", 0) == 0) {
            model = a.substr(8);
        } else if (a.rfind("--port=", 0) == 0) {
            port = a.substr(7);
        } else {
            return usageError(err, "unexpected argument \"" + a + "\"");
        }
    }
    if (!model || !port) return usageError(err, "add needs --model and --port");

    plat::HiveFile hive;
    if (!load(path, hive, err)) return kExitFailed;
    InstalledModem installed;
    std::string error;
    if (!ModemInstaller(hive).add(*model, *port, installed, error)) {
        err << "veltrix-modem: " << error << "\n";
        return kExitUsage;
    }
    if (!save(path, hive, err)) return kExitFailed;
    print(out, installed);
    return kExitOk;
}

int remove(const std::string& key, const std::string& path, std::ostream& err)
{
    plat::HiveFile hive;
    if (!load(path, hive, err)) return kExitFailed;
    std::string error;
    if (!ModemInstaller(hive).remove(key, error)) {
        err << "veltrix-modem: " << error << "\n";
        return kExitFailed;
    }
    return save(path, hive, err) ? kExitOk : kExitFailed;
}

}  // namespace

int runModemTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty()) return usageError(err, "no command given");
    const std::string& command = args[0];
    const std::string path = plat::registryPath();
    if (command == "--help" || command == "-h" || command == "help") {
        out << kUsage;
        return kExitOk;
    }
    if (command == "list") {
        if (args.size() != 1) return usageError(err, "list takes no arguments");
        return list(path, out, err);
    }
    if (command == "add") return add(args, path, out, err);
    if (command == "remove") {
        if (args.size() != 2) return usageError(err, "remove needs exactly one KEY");
        return remove(args[1], path, err);
    }
    return usageError(err, "unknown command \"" + command + "\"");
}

}  // namespace veltrix
