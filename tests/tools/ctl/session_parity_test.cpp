// The panel's session and veltrix-ctl open and close the modem alike: the same bytes at the same
// speeds, at the start of a session and at each of its ends.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include "platform/ui/end_request.h"
#include "res/resource_ids.h"
#include "session/session.h"
#include "tests/session/session_fixture.h"
#include "tools/veltrix-ctl/ctl_program.h"

namespace ctltest {
namespace {

class SessionParityTest : public sessiontest::SessionTest {
protected:
    // What the host sent since the last call, each byte with the speed it went at: "<115200>"
    // wherever the speed changes.
    std::string Sent() {
        std::string sent;
        std::uint32_t baud = 0;
        const auto& entries = modem->transcript().entries();
        for (std::size_t i = taken_; i < entries.size(); ++i) {
            if (entries[i].direction != sim::Direction::received) continue;
            if (entries[i].baud != baud) {
                baud = entries[i].baud;
                sent += "<" + std::to_string(baud) + ">";
            }
            sent += entries[i].bytes;
        }
        taken_ = entries.size();
        return sent;
    }
    int Ctl(std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", sessiontest::kSimPort});
        std::ostringstream out;
        std::ostringstream err;
        vxctl::CtlEnvironment env{out, err, false};
        const int status = vxctl::RunCtl(args, env);
        EXPECT_EQ(err.str(), "");
        return status;
    }

private:
    std::size_t taken_ = 0;
};

// The bytes up to the end of the opening's last command.
std::string Opening(const std::string& sent) {
    const std::size_t end = sent.find("AT+ISW?\r");
    return end == std::string::npos ? sent : sent.substr(0, end + 8);
}

// The bytes from the closing's first command on.
std::string Closing(const std::string& sent, const std::string& first) {
    const std::size_t start = sent.rfind(first);
    return start == std::string::npos ? sent : sent.substr(start);
}

TEST_F(SessionParityTest, ThePanelAndVeltrixCtlOpenAndCloseAlike) {
    const struct {
        const char* what;
        std::vector<ui::ScriptedUser::Action> panel;
        std::vector<std::string> ctl;
        std::uint64_t signalAfterMs;  // for veltrix-ctl: 0 for none
        const char* closing;
        int panelResult;
        int ctlStatus;
    } cases[] = {
        {"cancelled",
         {[](ui::DialogView& sheet) { sheet.click(IDCANCEL); }},
         {"show"},
         0,
         "ATE1\r",
         0,
         0},
        {"stored",
         {[](ui::DialogView& sheet) { sheet.click(IDOK); }},
         {"set"},
         0,
         "ATE1&W\r",
         1,
         0},
        {"stored with link diagnostics",
         {[](ui::DialogView& sheet) { sheet.selectTab("Diagnostics"); },
          [](ui::DialogView& sheet) {
              if (!sheet.checked(IDC_LINK_DIAGNOSTICS)) sheet.click(IDC_LINK_DIAGNOSTICS);
              sheet.click(IDOK);
          }},
         {"set", "--link-diagnostics", "on"},
         0,
         "ATE1&W\r",
         1,
         0},
        // A lone CR first: it would end a call being dialled.
        {"ended by a signal",
         {[](ui::DialogView&) { ui::requestEnd(SIGTERM); }},
         {"status", "--watch"},
         1500,
         "\rATE1\r",
         0,
         128 + SIGTERM},
    };
    // No network: the watch goes on until the signal.
    sim::DeviceConfig config = vxtest::ColdStartDevice();
    config.network = false;
    startModem(config);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pickModem();
        for (const auto& action : c.panel) onSheet(action);
        EXPECT_EQ(IsdnDllEntry(host), c.panelResult);
        ui::clearEndRequest();
        const std::string panel = Sent();

        if (c.signalAfterMs != 0)
            clock.schedule(clock.monotonicMs() + c.signalAfterMs, [] { ui::requestEnd(SIGTERM); });
        EXPECT_EQ(Ctl(c.ctl), c.ctlStatus);
        ui::clearEndRequest();
        const std::string ctl = Sent();

        EXPECT_EQ(Opening(ctl), Opening(panel));
        EXPECT_EQ(Closing(ctl, c.closing), Closing(panel, c.closing));
        EXPECT_NE(Closing(panel, c.closing).find(c.closing), std::string::npos) << panel;
        // What the modem still had to say is gone with the line.
        clock.advanceTo(clock.monotonicMs() + 40000);
        Sent();
    }
}

}  // namespace
}  // namespace ctltest
