/*
 * Puts a list box next to the opened modem and reads it back for comparison. A test writes bytes
 * into the device or silences it, lets the code under test fill the list box, and then compares
 * rows, tab stops and message boxes.
 */
#include "tests/status/status_view_fixture.h"

#include "platform/ui/messages.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"
#include "res/string_table.h"

namespace statustest {

StatusViewTest::StatusViewTest(sim::DeviceConfig config)
    : ModemTest("VXSTATUS", std::move(config)) {}

void StatusViewTest::SetUp() {
    ModemTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so the failure has to
    // be looked for here before going on.
    if (HasFatalFailure()) return;
    listBox = CreateWindow(WC_LISTBOX, "", WS_VISIBLE | WS_BORDER | LBS_USETABSTOPS, 0, 0, 192, 73,
                           nullptr, 0);
    ASSERT_NE(listBox, nullptr);
}

void StatusViewTest::TearDown() {
    // The list box goes first, while what the base set up is still there.
    DestroyWindow(listBox);
    ModemTest::TearDown();
}

void StatusViewTest::writeMemory(std::uint16_t address, int bank,
                                 const std::vector<std::uint8_t>& bytes) {
    modem.device().freezeStatus(true);
    modem.device().memory().write(address, bank, bytes);
}

void StatusViewTest::failNextExchange() {
    modem.faults().silent = true;
    expectMessageBoxes(1);
}

std::vector<std::string> StatusViewTest::listRows() const {
    std::vector<std::string> rows;
    const auto count = SendMessage(listBox, LB_GETCOUNT);
    for (LRESULT i = 0; i < count; ++i) {
        const auto length = static_cast<std::size_t>(SendMessage(listBox, LB_GETTEXTLEN, i));
        std::string row(length + 1, '\0');  // room for the terminator
        SendMessage(listBox, LB_GETTEXT, static_cast<WPARAM>(i),
                    reinterpret_cast<LPARAM>(row.data()));
        // Drops the terminator again: "kept" is read into 5 characters and cut back to 4, so that
        // it compares equal.
        row.resize(length);
        rows.push_back(row);
    }
    return rows;
}

void StatusViewTest::expectFailedListFill() {
    EXPECT_EQ(listRows(), std::vector<std::string>{"kept"});
    EXPECT_EQ(listTabStops(), std::vector<int>{80});
    // This has to be an ASSERT, because the lines below index boxes[0].
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, StringText(IDS_NO_RESPONSE));
    EXPECT_TRUE(boxes[0].busyCursor);
    EXPECT_EQ(AfxGetApp()->WaitCursorCount(), 0);
}

std::vector<int> StatusViewTest::listTabStops() const {
    // Without a buffer the message returns the number of stops; the second call fills them in.
    std::vector<int> stops(static_cast<std::size_t>(SendMessage(listBox, LB_GETTABSTOPS)));
    SendMessage(listBox, LB_GETTABSTOPS, stops.size(), reinterpret_cast<LPARAM>(stops.data()));
    return stops;
}

}  // namespace statustest
