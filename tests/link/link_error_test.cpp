/*
 * Checks what ReportLinkError does with a code: which text and icon its box shows, what it
 * returns, and whether the session survives. Each test starts with theLink open on the scripted
 * modem, so theLink and modem.isOpen() together tell an untouched session from an ended one. The
 * last test goes on from CloseSession to CreateLink and shows that the old link's settings do not
 * carry over.
 */
#include "link/link_error.h"

#include <gtest/gtest.h>

#include <string>

#include "link/modem_link.h"
#include "platform/sys/error.h"
#include "platform/ui/messages.h"
#include "tests/link/link_fixture.h"

namespace linktest {
namespace {

using ReportLinkErrorTest = LinkTest;

TEST_F(ReportLinkErrorTest, EachCodeShowsItsMessageWithItsIcon) {
    struct Case {
        std::uint32_t code;
        std::string text;
        int icon;
    };
    // Codes without a message of their own share this text, with IDI_HAND instead of
    // IDI_EXCLAMATION. ERR_LOG_WRITE + 1 covers a number that has no row of its own.
    const std::string deviceError = "Device Error.";
    const Case cases[] = {
        {plat::ERROR_ACCESS_DENIED, " Device already open. Try later.", IDI_EXCLAMATION},
        {ERR_NO_MODEM, " No Veltrix Server Modem installed.", IDI_EXCLAMATION},
        {ERR_WRONG_MODEM, " Modem selected is not a Ostrevan Veltrix Server Modem",
         IDI_EXCLAMATION},
        {ERR_BAD_RESPONSE,
         " Wrong AT command response. Try again.  If error persists contact Ostrevan.",
         IDI_EXCLAMATION},
        {ERR_NO_RESPONSE,
         " Modem failed to respond. Make sure it is properly connected and turned on. If it is an "
         "internal modem or is connected, verify that the interrupt for the port is properly "
         "set.   ",
         IDI_EXCLAMATION},
        {ERR_LOG_OPEN, " Error Opening Log File", IDI_EXCLAMATION},
        {ERR_LOG_WRITE, " Error Writing Log File", IDI_EXCLAMATION},
        {plat::ERROR_FILE_NOT_FOUND, deviceError, IDI_HAND},
        {plat::ERROR_PRIVILEGE_NOT_HELD, deviceError, IDI_HAND},  // not "in use"
        {plat::ERROR_DEVICE_NOT_CONNECTED, deviceError, IDI_HAND},
        {plat::ERROR_INVALID_PARAMETER, deviceError, IDI_HAND},
        {ERR_LOG_WRITE + 1, deviceError, IDI_HAND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Emptied for each row, so that the size of 1 and boxes[0] below belong to this code
        // alone.
        boxes.clear();
        expectMessageBoxes(1);

        EXPECT_EQ(ReportLinkError(c.code, false), 1);

        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].icon, c.icon);
        // Without closeOnFailure the session goes on.
        ASSERT_TRUE(theLink);
        EXPECT_TRUE(theLink->IsOpen());
    }
}

TEST_F(ReportLinkErrorTest, CodeZeroShowsNothingAndClosesNothing) {
    // closeOnFailure is true here, so the port that stays open shows that code zero counts as no
    // failure whatever the flag.
    EXPECT_EQ(ReportLinkError(0, true), 0);

    ASSERT_TRUE(theLink);
    EXPECT_TRUE(theLink->IsOpen());
    EXPECT_TRUE(modem.isOpen());
}

TEST_F(ReportLinkErrorTest, CloseOnFailureClosesThePortAndDestroysTheLinkAfterTheBox) {
    bool linkAliveWhileShown = false;
    user.onMessageBox([&](ui::DialogView& box) {
        // Sampled before OK is clicked: closing ahead of the box would leave this false.
        linkAliveWhileShown = theLink != nullptr && modem.isOpen();
        box.click(IDOK);
    });

    EXPECT_EQ(ReportLinkError(ERR_BAD_RESPONSE, true), 1);

    EXPECT_TRUE(linkAliveWhileShown);
    EXPECT_FALSE(theLink);
    EXPECT_FALSE(modem.isOpen());
}

TEST_F(ReportLinkErrorTest, SessionAfterCloseGetsAFreshLinkWithTheInitialSettings) {
    // All three differ from the initial 115200, 5 and 5, so a kept setting would show below.
    theLink->baudRate = 19200;
    theLink->paceDelay = 30;
    theLink->replyTimeout = 50;
    CloseSession();
    CloseSession();  // a second end does nothing
    EXPECT_FALSE(theLink);

    ModemLink& fresh = CreateLink();

    EXPECT_EQ(theLink.get(), &fresh);
    EXPECT_FALSE(fresh.IsOpen());
    EXPECT_EQ(fresh.baudRate, 115200u);
    EXPECT_EQ(fresh.paceDelay, 5);
    EXPECT_EQ(fresh.replyTimeout, 5);
    // The port was released: it opens again.
    EXPECT_EQ(fresh.OpenPort(kPortName), 0u);
}

}  // namespace
}  // namespace linktest
