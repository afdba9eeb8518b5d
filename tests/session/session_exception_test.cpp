// An exception inside the session: everything is released, nothing is shown, the result is 0,
// and the module takes the next call as a fresh session.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>

#include "link/modem_link.h"
#include "platform/sys/inprocess_port.h"
#include "platform/ui/afx/exception.h"
#include "session/my_sheet.h"
#include "session/session.h"
#include "session/session_timers.h"
#include "tests/session/session_fixture.h"

namespace sessiontest {
namespace {

constexpr const char* kThrowingPort = "VXTHROW";

// The simulated modem behind a port that throws, inside the host's write, when a chosen command
// line goes out: the exception starts deep inside an exchange, as exhausted memory would.
class ThrowingDevice final : public plat::SerialDevice {
public:
    explicit ThrowingDevice(sim::InProcessModem& modem) : modem_(modem) {
        plat::registerSerialDevice(kThrowingPort, *this);
    }
    ~ThrowingDevice() override { plat::unregisterSerialDevice(kThrowingPort); }
    ThrowingDevice(const ThrowingDevice&) = delete;
    ThrowingDevice& operator=(const ThrowingDevice&) = delete;

    void throwAt(std::string command, std::function<void()> raise) {
        command_ = std::move(command) + "\r";
        raise_ = std::move(raise);
    }

    void opened(plat::DeviceLink& link) override { modem_.opened(link); }
    void closed() override { modem_.closed(); }
    void lineSettings(const plat::CommState& state) override { modem_.lineSettings(state); }
    void received(const void* data, std::size_t size) override {
        const std::string bytes(static_cast<const char*>(data), size);
        if (raise_ && bytes.find(command_) != std::string::npos) {
            auto raise = std::move(raise_);
            raise_ = nullptr;
            raise();
        }
        modem_.received(data, size);
    }

private:
    sim::InProcessModem& modem_;
    std::string command_;
    std::function<void()> raise_;
};

class SessionExceptionTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        modem = std::make_unique<sim::InProcessModem>(clock, sim::DeviceConfig{});
        device = std::make_unique<ThrowingDevice>(*modem);
        registry.install({{"0000", "Veltrix Server Modem", kThrowingPort}});
    }
    void TearDown() override {
        SessionTest::TearDown();
        device.reset();
    }

    std::unique_ptr<ThrowingDevice> device;
};

TEST_F(SessionExceptionTest, MemoryExceptionBeforeTheSheetReleasesEverythingSilently) {
    device->throwAt("AT!00E2",
                    [] { AfxThrowMemoryException(); });  // sheet built, clock timer running
    pickModem();

    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(theSheet, nullptr);
    EXPECT_EQ(theLink, nullptr);
    EXPECT_FALSE(modem->isOpen());
    // Nothing more is sent: the echo comes back only when the program is asked to end.
    EXPECT_EQ(count("ATE1"), 0);

    // The module is still usable: the next call is a whole new session.
    pickModem();
    closeSheet(IDOK);
    EXPECT_EQ(IsdnDllEntry(host), 1);
}

TEST_F(SessionExceptionTest, ExhaustedMemoryWhileTheSheetIsOpenClosesItAndReturns0) {
    device->throwAt("ATI14", [] { throw std::bad_alloc(); });  // the port monitor's first poll
    pickModem();
    onSheet([](ui::DialogView& sheet) { sheet.selectTab("Port Monitor"); });

    EXPECT_EQ(IsdnDllEntry(host), 0);

    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(theSheet, nullptr);
    EXPECT_FALSE(modem->isOpen());
    EXPECT_EQ(count("ATE1"), 0);
    EXPECT_TRUE(ui::topLevelWindows() == std::vector<HWND>{host}) << ui::ScriptedUser::screen();
}

}  // namespace
}  // namespace sessiontest
