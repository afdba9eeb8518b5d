// The record written to the simulated device comes back through its "AT&V" reply.
#include <gtest/gtest.h>

#include <string>

#include "config/isdn_settings.h"
#include "config/isdn_settings_commands.h"
#include "config/isdn_settings_reply.h"
#include "link/at_exchange.h"
#include "link/modem_link.h"
#include "sim/in_process_modem.h"
#include "tests/link/link_fixture.h"

namespace linktest {
namespace {

// Each test starts with an open port and a modem told by "ATE0Q0V1" to send no echo and to give
// its result codes as words, which the wait for "OK" relies on.
class SettingsRoundTripTest : public VirtualTimeTest {
protected:
    void SetUp() override {
        modem.attach("VXSIM");
        ASSERT_EQ(CreateLink().OpenPort("VXSIM"), 0u);
        std::string reply;
        ASSERT_EQ(SendAtCommand("ATE0Q0V1", "OK", reply, 0, true), 1);
    }

    // Reads the settings back the way a reply is normally taken in: parse first, then fill a
    // record. If parsing fails the test is marked failed and a default record is returned, so the
    // caller's comparisons still run without touching an empty optional.
    IsdnSettings readBack() {
        std::string reply;
        EXPECT_EQ(SendAtCommand("AT&V", "OK", reply, 0, true), 1);
        const auto parsed = ParseIsdnSettingsReply(reply);
        EXPECT_TRUE(parsed.has_value()) << reply;
        IsdnSettings record;
        if (parsed) {
            SetIsdnSettings(record, *parsed);
        }
        return record;
    }

    sim::InProcessModem modem{clock, {}};
};

TEST_F(SettingsRoundTripTest, WrittenSettingsAreReadBack) {
    struct Case {
        int switchIndex;
        IsdnSettings want;
    };
    const Case cases[] = {
        {2, {2, "5551234", "01555123400", "5551235", "01555123500", 0}},
        // A type without SPIDs reads back with them empty, whatever the modem holds.
        {7, {7, "4930123", "", "4930124", "", 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switchIndex);
        // Both cases write the same SPIDs, whatever they expect back. Index 7 goes out as 128, one
        // of the codes for which SetIsdnSettings clears the SPIDs, so the second case shows them
        // being dropped on the way in.
        IsdnSettings written = c.want;
        written.spid1 = "01555123400";
        written.spid2 = "01555123500";

        ASSERT_EQ(WriteIsdnSettings(written), 1);
        SendIzCommand();

        const IsdnSettings got = readBack();
        EXPECT_EQ(got.switchIndex, c.want.switchIndex);
        EXPECT_EQ(got.number1, c.want.number1);
        EXPECT_EQ(got.spid1, c.want.spid1);
        EXPECT_EQ(got.number2, c.want.number2);
        EXPECT_EQ(got.spid2, c.want.spid2);
    }
}

}  // namespace
}  // namespace linktest
