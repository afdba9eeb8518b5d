/*
 * Fills a list box with the four flag bytes read from the simulated device and checks the rows,
 * the tab stop, the traffic and the released wait cursor. Further cases cover a failed read and a
 * device without lines, whose own flags are read instead of planted ones.
 */
#include "status/flags_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/messages.h"
#include "platform/ui/window.h"
#include "tests/status/status_view_fixture.h"

namespace statustest {
namespace {

const std::vector<std::string> FLAGS_EXCHANGE{"AT!00E2", ""};  // one continuation CR

TEST_F(StatusViewTest, FillFlagsListShowsTheFirstFourBytesRaw) {
    // The fifth and sixth byte, 77 and 88, are there to show that the list stops after four.
    writeMemory(0x00E2, 0, {0x4A, 0x00, 0xC0, 0x1C, 0x77, 0x88});
    EXPECT_TRUE(FillFlagsList(listBox));
    EXPECT_EQ(listRows(), (std::vector<std::string>{"Flag 0:\t4A", "Flag 1:\t00", "Flag 2:\tC0",
                                                    "Flag 3:\t1C"}));
    EXPECT_EQ(listTabStops(), std::vector<int>{80});
    EXPECT_EQ(takeCommandsSent(), FLAGS_EXCHANGE);
    EXPECT_EQ(AfxGetApp()->WaitCursorCount(), 0);
}

TEST_F(StatusViewTest, FillFlagsListAfterAFailedReadLeavesTheRowsAlone) {
    // A row present beforehand reveals whether a failed fill clears or extends the list.
    SendMessage(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("kept"));
    failNextExchange();
    EXPECT_FALSE(FillFlagsList(listBox));
    expectFailedListFill();
}

class MissingLinesTest : public StatusViewTest {
protected:
    MissingLinesTest() : StatusViewTest(WithoutLines()) {}

    // Static because it runs as an argument of the base constructor, before the object's own part
    // exists.
    static sim::DeviceConfig WithoutLines() {
        sim::DeviceConfig config;
        config.linePresent = {false, false};
        return config;
    }
};

TEST_F(MissingLinesTest, FillFlagsListShowsBothNoLineBitsOfTheLiveDevice) {
    ASSERT_TRUE(FillFlagsList(listBox));
    const std::vector<std::string> rows = listRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2], "Flag 2:\tC0");  // NoPrimaryLine (80) and NoSecondaryLine (40)
}

}  // namespace
}  // namespace statustest
