// The link over real pseudo-terminals, where the operating system's answers matter: a port held
// by another program, and a peer that vanishes in the middle of an exchange. Real time, bounded.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "link/at_exchange.h"
#include "link/link_error.h"
#include "link/modem_link.h"
#include "platform/sys/serial.h"
#include "platform/ui/messages.h"
#include "res/string_table.h"
#include "tests/platform/ui/scripted_user_check.h"

namespace {

// The master side of a pseudo-terminal; the link opens the other side by its path.
class Pty {
public:
    Pty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
            path_ = ptsname(master_);
        }
    }
    ~Pty() { closeMaster(); }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    const std::string& path() const { return path_; }
    bool ok() const { return !path_.empty(); }
    // Reads until a CR LF came or timeoutMs passed; true when it came.
    bool readLine(int timeoutMs) {
        std::string got;
        for (int waited = 0; waited < timeoutMs; waited += 10) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 10) > 0 && (p.revents & POLLIN) != 0) {
                char buf[256];
                const ssize_t n = read(master_, buf, sizeof buf);
                if (n > 0) got.append(buf, static_cast<std::size_t>(n));
                if (got.find("\r\n") != std::string::npos) return true;
            }
        }
        return false;
    }
    void closeMaster() {
        if (master_ >= 0) close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    std::string path_;
};

class RealPtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        CreateLink();
    }
    void TearDown() override {
        CloseSession();
        EXPECT_TRUE(user.done());
        EXPECT_TRUE(user.failures().empty());
    }
    void expectMessageBox(std::string& text, int& icon) {
        user.onMessageBox([&](ui::DialogView& box) {
            text = box.messageText();
            icon = box.messageIcon();
            box.click(IDOK);
        });
    }

    static ui::ScriptedUser::Options userOptions() {
        ui::ScriptedUser::Options options = ui::test::reportingOptions();
        options.realTimeoutMs = 3000;
        return options;
    }

    Pty pty;
    ui::ScriptedUser user{userOptions()};
};

TEST_F(RealPtyTest, PortHeldByAnotherOpenerShowsMessage1) {
    std::unique_ptr<plat::SerialPort> holder;
    ASSERT_EQ(plat::openSerialPort(pty.path(), holder), 0u);
    std::string text;
    int icon = 0;
    expectMessageBox(text, icon);

    const plat::Error error = theLink->OpenPort(pty.path());

    EXPECT_EQ(error, plat::ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReportLinkError(error, true), 1);
    EXPECT_EQ(text, StringText(IDS_DEVICE_ALREADY_OPEN));
    EXPECT_EQ(icon, IDI_EXCLAMATION);
    EXPECT_FALSE(theLink);
}

TEST_F(RealPtyTest, PeerVanishingMidExchangeShowsDeviceErrorWithoutRetry) {
    ASSERT_EQ(theLink->OpenPort(pty.path()), 0u);
    // Bounds the test should the hang-up go unnoticed.
    theLink->replyTimeout = 1;
    bool heard = false;
    std::thread peer([&] {
        heard = pty.readLine(2000);
        pty.closeMaster();
    });
    std::string text;
    int icon = 0;
    expectMessageBox(text, icon);
    std::string reply;

    const int result = SendAtCommand("AT&V", "OK", reply, 0, false);
    peer.join();

    EXPECT_TRUE(heard);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(text, "Device Error.");
    EXPECT_EQ(icon, IDI_HAND);
    ASSERT_TRUE(theLink);
    EXPECT_EQ(theLink->baudRate, 115200u);
}

}  // namespace
