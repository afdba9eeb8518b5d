// A run ended by a signal at any byte it sends leaves nothing that shifts the run after it: the
// in-process line keeps what the modem still says across the close, as a real line does.
#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "link/modem_link.h"
#include "platform/sys/inprocess_port.h"
#include "platform/sys/serial.h"
#include "platform/ui/end_request.h"
#include "tests/tools/ctl/ctl_fixture.h"

namespace ctltest {
namespace {

using Lines_ = std::vector<std::string>;

constexpr const char* kPort = "VXRUNS";

// The modem behind a port of its own that asks the program to end the moment the modem has
// received the chosen byte: the CR that ends a command line, a continuation CR or the space that
// ends a display. It counts those moments too.
class EndAtMoment final : public plat::SerialDevice {
public:
    explicit EndAtMoment(sim::InProcessModem& modem) : modem_(modem) {
        plat::registerSerialDevice(kPort, *this);
    }
    ~EndAtMoment() override { plat::unregisterSerialDevice(kPort); }
    EndAtMoment(const EndAtMoment&) = delete;
    EndAtMoment& operator=(const EndAtMoment&) = delete;

    // From now on, the signal at the moment-th moment (counted from 1; 0: none).
    void Arm(std::size_t moment, int signal) {
        moments_ = 0;
        at_ = moment;
        signal_ = signal;
    }
    std::size_t Moments() const { return moments_; }

    void opened(plat::DeviceLink& link) override { modem_.opened(link); }
    void closed() override { modem_.closed(); }
    void lineSettings(const plat::CommState& state) override { modem_.lineSettings(state); }
    void received(const void* data, std::size_t size) override {
        modem_.received(data, size);
        const std::string_view bytes(static_cast<const char*>(data), size);
        const bool moment = bytes.ends_with("\r\n") || bytes == "\r" || bytes == " ";
        if (moment && ++moments_ == at_) ui::requestEnd(signal_);
    }

private:
    sim::InProcessModem& modem_;
    std::size_t moments_ = 0;
    std::size_t at_ = 0;
    int signal_ = 0;
};

class CtlRunsAfterRunsTest : public CtlTest {
protected:
    CtlResult Run(const Lines_& args) {
        Lines_ all{"--port", kPort};
        all.insert(all.end(), args.begin(), args.end());
        return CtlRaw(all);
    }
    // show's record without the clock, which moves on between runs.
    nlohmann::ordered_json Shown(const CtlResult& r) {
        nlohmann::ordered_json shown = ParsedJson(r.out);
        shown.erase("clock");
        return shown;
    }

    // What the line holds once the modem is done: the close read every answer.
    std::string LeftInTheLine() {
        std::unique_ptr<plat::SerialPort> port;
        if (plat::openSerialPort(kPort, port) != 0) return "(not opened)";
        clock.advanceTo(clock.monotonicMs() + 1000);
        std::string left(LINK_BUFFER_SIZE, '\0');
        std::size_t got = 0;
        if (port->read(left.data(), left.size(), got) != 0) return "(not read)";
        left.resize(got);
        return left;
    }

    EndAtMoment line{modem};
};

TEST_F(CtlRunsAfterRunsTest, ARunEndedAtAnyByteItSendsLeavesTheNextRunRightAtItsFirstTry) {
    const Lines_ commands[] = {
        {"show"}, {"debug"}, {"dump"}, {"status"}, {"set", "--number2", "777"},
    };
    const Lines_ show{"--json", "show"};
    for (const Lines_& command : commands) {
        // The modem as a clean run leaves it, and the moments of a clean run.
        ASSERT_EQ(Run(command).status, 0);
        line.Arm(0, 0);
        ASSERT_EQ(Run(command).status, 0);
        const std::size_t moments = line.Moments();
        ForgetTranscript();
        const CtlResult clean = Run(show);
        ASSERT_EQ(clean.status, 0) << clean.err;
        const Lines_ cleanSent = CommandsSent();
        for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
            for (std::size_t moment = 1; moment <= moments; ++moment) {
                SCOPED_TRACE(command[0] + ", moment " + std::to_string(moment) + " of " +
                             std::to_string(moments) + ", signal " + std::to_string(signal));
                line.Arm(moment, signal);
                const CtlResult ended = Run(command);
                ui::clearEndRequest();
                line.Arm(0, 0);
                EXPECT_EQ(ended.status, 128 + signal) << ended.err;
                EXPECT_EQ(LeftInTheLine(), "");
                ForgetTranscript();
                // At once, as a fleet's next play comes: each command sent once, answered right.
                const CtlResult next = Run(show);
                ASSERT_EQ(next.status, 0) << next.err;
                EXPECT_EQ(Shown(next), Shown(clean));
                EXPECT_EQ(CommandsSent(), cleanSent);
            }
        }
    }
}

}  // namespace
}  // namespace ctltest
