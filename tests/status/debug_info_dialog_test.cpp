#include "status/debug_info_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/messages.h"
#include "res/string_table.h"
#include "tests/status/status_view_fixture.h"

namespace statustest {
namespace {

constexpr int DBGINFO_TEMPLATE = 128;
constexpr int BITDEF_TEMPLATE = 131;
constexpr int LINE1_LIST = 1044;
constexpr int LINE2_LIST = 1045;
constexpr int FLAGS_LIST = 1046;

// A device at 19200 bit/s: the link has come down to it in SetUp, so a refused read fails after
// one attempt and leaves the speed, and the reads after it still reach the device.
sim::DeviceConfig SlowDevice() {
    sim::DeviceConfig config;
    config.autobaud = false;
    config.speed = 19200;
    return config;
}

const std::vector<std::string> READS = {
    "AT!DE00B0", "", "", "", "", "", "", "", "", "", "", "", "", "", "",        "AT!DE00B1",
    "",          "", "", "", "", "", "", "", "", "", "", "", "", "", "AT!00E2", ""};
const std::vector<std::string> FLAG_ROWS = {"Flag 0:\t4A", "Flag 1:\t00", "Flag 2:\tC0",
                                            "Flag 3:\t1C"};

// The rows of the three lists, copied while the dialog is open because its controls are gone once
// DoModal returns.
struct ShownLists {
    std::vector<std::string> line1, line2, flags;
};

class DbgInfoTest : public StatusViewTest {
protected:
    DbgInfoTest() : StatusViewTest(SlowDevice()) {}
    void SetUp() override {
        StatusViewTest::SetUp();
        // Both banks get a record of 110 bytes at the same address, differing only in the last
        // byte, so the TEI row shows which bank filled which list. A zero length byte at offset 0
        // gives the empty SPID row.
        std::vector<std::uint8_t> record(110, 0x00);
        record[109] = 0x40;  // TEI, the last row
        writeMemory(0xDE00, 0, record);
        record[109] = 0x41;
        writeMemory(0xDE00, 1, record);
        writeMemory(0x00E2, 0, {0x4A, 0x00, 0xC0, 0x1C});
    }

    // The message boxes, read and closed with OK, then the dialog, read and closed by close.
    void expectDialog(std::size_t messageBoxes, std::function<void(ui::DialogView&)> close) {
        // The script follows the order of events: the boxes of failed reads appear before the
        // dialog can be used, so their handlers are queued first.
        for (std::size_t i = 0; i < messageBoxes; ++i) {
            user.onMessageBox([this](ui::DialogView& box) {
                boxes.push_back({box.messageText(), box.messageIcon(), box.busyCursor()});
                EXPECT_EQ(box.messageIcon(), IDI_EXCLAMATION);
                box.click(IDOK);
            });
        }
        // Captures close by value because the handler runs after expectDialog has returned.
        user.onDialog(DBGINFO_TEMPLATE, [this, close](ui::DialogView& dialog) {
            EXPECT_EQ(dialog.caption(), "Debug Information");
            // Overwrites the lists of an earlier opening, so a loop over several cases needs no
            // reset of shown.
            shown = {dialog.listRows(LINE1_LIST), dialog.listRows(LINE2_LIST),
                     dialog.listRows(FLAGS_LIST)};
            close(dialog);
        });
    }

    ShownLists shown;
};

TEST_F(DbgInfoTest, ShowsBothLinesAndTheFlagsReadAfreshAtEachOpening) {
    const struct {
        const char* how;
        void (*close)(ui::DialogView&);
        INT_PTR result;
    } closings[] = {
        {"OK", [](ui::DialogView& d) { d.click(IDOK); }, IDOK},
        {"Esc", [](ui::DialogView& d) { d.escape(); }, IDCANCEL},
    };
    for (const auto& c : closings) {
        SCOPED_TRACE(c.how);
        expectDialog(0, c.close);
        CDbgInfo dialog;
        EXPECT_EQ(dialog.DoModal(), c.result);

        // Closing sends nothing: the three reads are all the device saw.
        EXPECT_EQ(takeCommandsSent(), READS);
        ASSERT_EQ(shown.line1.size(), 15u);
        ASSERT_EQ(shown.line2.size(), 15u);
        EXPECT_EQ(shown.line1.front(), "Line SPID:\t");
        EXPECT_EQ(shown.line1.back(), "Line TEI:\t40");
        EXPECT_EQ(shown.line2.front(), "Line SPID:\t");
        EXPECT_EQ(shown.line2.back(), "Line TEI:\t41");
        EXPECT_EQ(shown.flags, FLAG_ROWS);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(DbgInfoTest, EveryFailedReadAddsItsMessageAndTheOthersStillRun) {
    const std::string no = std::string(StringText(IDS_NO_RESPONSE));
    const std::string banked = std::string(StringText(IDS_READ_BANKED_RAM));
    const std::string ram = std::string(StringText(IDS_READ_RAM));
    // Each refused text is a part of the command, and "!" occurs in all three. A refused read
    // costs two messages, the exchange's own and then the dialog's, and leaves only its own list
    // empty; refusing all three therefore gives six boxes.
    const struct {
        const char* name;
        std::vector<std::string> refused;
        std::vector<std::string> messages;
        std::size_t line1Rows, line2Rows, flagRows;
    } cases[] = {
        {"line 1", {"!DE00B0"}, {no, banked}, 0, 15, 4},
        {"line 2", {"!DE00B1"}, {no, banked}, 15, 0, 4},
        {"flags", {"!00E2"}, {no, ram}, 15, 15, 0},
        {"all", {"!"}, {no, banked, no, banked, no, ram}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        modem.faults().errorCommands = c.refused;
        // The boxes pile up over the cases, so each case starts from an empty list.
        boxes.clear();
        expectDialog(c.messages.size(), [](ui::DialogView& d) { d.click(IDOK); });
        CDbgInfo dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);

        // A refused command is still followed by its empty lines, so the traffic equals that of a
        // successful opening.
        EXPECT_EQ(takeCommandsSent(), READS);
        std::vector<std::string> texts;
        for (const ShownBox& box : boxes) {
            texts.push_back(box.text);
            // The exchange's message comes inside the read, under its busy cursor; the dialog's
            // own after the read has ended.
            EXPECT_EQ(box.busyCursor, box.text == no) << box.text;
        }
        EXPECT_EQ(texts, c.messages);
        EXPECT_EQ(shown.line1.size(), c.line1Rows);
        EXPECT_EQ(shown.line2.size(), c.line2Rows);
        EXPECT_EQ(shown.flags.size(), c.flagRows);
    }
}

// A double click on the flags list opens the bit names; so does Space while the list has the
// focus, the keyboard's way there. Neither reads anything.
TEST_F(DbgInfoTest, DoubleClickOrSpaceOnTheFlagsOpensTheBitDefinitionsAndReadsNothing) {
    const struct {
        const char* how;
        void (*open)(ui::DialogView&);
    } ways[] = {
        {"a double click", [](ui::DialogView& d) { d.doubleClickRow(FLAGS_LIST, 2); }},
        {"Space",
         [](ui::DialogView& d) {
             d.selectRow(FLAGS_LIST, 2);
             d.press(VK_SPACE);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        std::string bitDefCaption;
        user.onDialog(DBGINFO_TEMPLATE, way.open);
        user.onDialog(BITDEF_TEMPLATE, [&](ui::DialogView& bitDef) {
            bitDefCaption = bitDef.caption();
            bitDef.click(IDOK);
        });
        user.onDialog(DBGINFO_TEMPLATE, [](ui::DialogView& dialog) { dialog.click(IDOK); });

        CDbgInfo dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);

        EXPECT_EQ(bitDefCaption, "Bit Definition");
        EXPECT_EQ(takeCommandsSent(), READS);
    }
}

// Space on another list, or a pasted blank on the flags list, opens nothing; the dialog's F1 box
// names the key among the others.
TEST_F(DbgInfoTest, SpaceElsewhereOrPastedOpensNothingAndTheF1BoxNamesTheKey) {
    std::string keys;
    user.onDialog(DBGINFO_TEMPLATE, [](ui::DialogView& dialog) {
        dialog.selectRow(LINE1_LIST, 0);
        dialog.press(VK_SPACE);
        dialog.selectRow(FLAGS_LIST, 2);
        ui::postPastedChar(' ');
        dialog.press(VK_F1);
    });
    user.onMessageBox([&](ui::DialogView& box) {
        keys = box.messageText();
        box.click(IDOK);
    });
    user.onDialog(DBGINFO_TEMPLATE, [](ui::DialogView& dialog) { dialog.click(IDOK); });
    CDbgInfo dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_NE(keys.find("Space on the Flags list: the Bit Definition"), std::string::npos) << keys;
    EXPECT_NE(keys.find("Tab, Shift+Tab"), std::string::npos) << "the other keys are gone\n"
                                                              << keys;
}

}  // namespace
}  // namespace statustest
