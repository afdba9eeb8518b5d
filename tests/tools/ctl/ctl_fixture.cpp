#include "tests/tools/ctl/ctl_fixture.h"

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <stdexcept>

#include "tools/veltrix-ctl/ctl_program.h"

namespace ctltest {

CtlTest::CtlTest(sim::DeviceConfig config) : modem(clock, std::move(config)) {
    setenv("TZ", "UTC", 1);
    tzset();
    modem.attach("VXCTL");
}

CtlResult CtlTest::CtlRaw(const std::vector<std::string>& args, bool errIsTerminal,
                          std::function<bool()> interrupted) {
    std::ostringstream out;
    std::ostringstream err;
    vxctl::CtlEnvironment env{out, err, errIsTerminal, std::move(interrupted)};
    CtlResult result;
    result.status = vxctl::RunCtl(args, env);
    result.out = out.str();
    result.err = err.str();
    return result;
}

CtlResult CtlTest::Ctl(const std::vector<std::string>& args) {
    std::vector<std::string> all{"--port", "VXCTL"};
    all.insert(all.end(), args.begin(), args.end());
    return CtlRaw(all);
}

std::vector<std::string> CtlTest::CommandsSent() {
    const std::vector<std::string> all = modem.transcript().receivedLines();
    std::vector<std::string> lines;
    for (std::size_t i = linesTaken_; i < all.size(); ++i) {
        std::string line = all[i];
        if (line.starts_with(' ')) line.erase(0, 1);
        if (!line.empty()) lines.push_back(line);
    }
    linesTaken_ = all.size();
    return lines;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

nlohmann::ordered_json ParsedJson(const std::string& output) {
    if (!output.ends_with("\n") || output.find('\n') != output.size() - 1)
        throw std::runtime_error("not one line: " + output);
    return nlohmann::ordered_json::parse(output);
}

}  // namespace ctltest
