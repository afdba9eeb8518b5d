#include "tests/tools/ctl/ctl_fixture.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <stdexcept>

#include "platform/ui/end_request.h"
#include "tools/veltrix-ctl/ctl_program.h"

namespace ctltest {

CtlTest::CtlTest(sim::DeviceConfig config) : modem(clock, std::move(config)) {
    setenv("TZ", "UTC", 1);
    tzset();
    modem.attach("VXCTL");
}

CtlResult CtlTest::CtlRaw(const std::vector<std::string>& args, bool errIsTerminal) {
    std::ostringstream out;
    std::ostringstream err;
    vxctl::CtlEnvironment env{out, err, errIsTerminal};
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

void CtlTest::ExpectEverySignalEnds(const std::vector<SignalMoment>& moments) {
    for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
        for (const SignalMoment& m : moments) {
            SCOPED_TRACE(std::string(m.name) + ", signal " + std::to_string(signal));
            modem.faults().replyDelayMs = m.replyDelayMs;
            const std::uint64_t at = clock.monotonicMs() + m.signalAtMs;
            clock.schedule(at, [signal] { ui::requestEnd(signal); });
            std::vector<std::string> args{"--port", "VXCTL"};
            args.insert(args.end(), m.args.begin(), m.args.end());
            const CtlResult r = CtlRaw(args);
            ui::clearEndRequest();
            EXPECT_EQ(r.status, 128 + signal) << r.err;
            EXPECT_LE(clock.monotonicMs(), at + 1000);
            EXPECT_FALSE(modem.isOpen());
            EXPECT_TRUE(modem.device().activeProfile().echo);
            const std::vector<std::string> sent = CommandsSent();
            ASSERT_FALSE(sent.empty());
            EXPECT_EQ(sent.back(), "ATE1");
            // What the modem still had to say comes while no program has the port; the line
            // keeps it for the next opening, which drops it.
            modem.faults().replyDelayMs = 0;
            clock.advanceTo(clock.monotonicMs() + 40000);
        }
    }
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

void CtlTest::ForgetTranscript() {
    modem.transcript().clear();
    linesTaken_ = 0;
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
