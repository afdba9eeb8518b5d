// Modem discovery and selection over registry hives written by the tests.
#include "session/sel_modem_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource_ids.h"
#include "tests/link/link_fixture.h"
#include "tests/session/modem_registry.h"

namespace sessiontest {
namespace {

// Holds the dialog under test, the registry it reads and what the last pick() saw. A test installs
// modems, calls EnumerateModems and then pick(), which uses up the enumerated list.
class SelModemTest : public linktest::VirtualTimeTest {
protected:
    // Runs the dialog; the user picks the line (or, with -1, keeps the preselected one) and OK;
    // then the given number of message boxes.
    void pick(int line, int boxCount = 0) {
        // Scripted before DoModal, which returns only once this step has closed the dialog. The
        // lines and the preselection are read before the user changes anything.
        user.onDialog(IDD_SELMODEM, [this, line](ui::DialogView& dialog) {
            lines = dialog.comboItems(IDC_MODEM_LIST);
            preselected = dialog.comboSelection(IDC_MODEM_LIST);
            if (line >= 0) {
                dialog.selectIndex(IDC_MODEM_LIST, line);
            }
            dialog.click(IDOK);
        });
        expectMessageBoxes(boxCount);
        // OK ends the dialog with IDOK even when no line was selected, so callers tell the outcome
        // from picked, which is then null.
        ASSERT_EQ(selection.DoModal(), IDOK);
        picked = selection.TakePickedEntry();
    }

    ModemRegistry registry;
    CSelModem selection{nullptr};
    std::vector<std::string> lines;
    int preselected = -1;
    std::unique_ptr<ModemEntry> picked;
};

TEST_F(SelModemTest, ModelsAreSortedAndTheFirstIsPreselected) {
    registry.install({{"0000", "Zeta", "COM1"}, {"0001", "Alpha", "COM2"}});
    ASSERT_EQ(selection.EnumerateModems(), 1);
    EXPECT_EQ(selection.firstEntry->index, 0u);
    EXPECT_STREQ(selection.firstEntry->keyName, "0000");
    EXPECT_STREQ(selection.lastEntry->model, "Alpha");

    pick(-1);

    EXPECT_EQ(lines, (std::vector<std::string>{"Alpha", "Zeta"}));
    EXPECT_EQ(preselected, 0);
    ASSERT_NE(picked, nullptr);
    EXPECT_STREQ(picked->model, "Alpha");
    EXPECT_STREQ(picked->keyName, "0001");
    EXPECT_STREQ(picked->attachedTo, "COM2");
    EXPECT_EQ(selection.firstEntry, nullptr);  // the list went with the pick
}

TEST_F(SelModemTest, AnyOfTwoLinesOfTheSameModelPicksTheLastEnumerated) {
    registry.install(
        {{"0000", "Veltrix", "COM1"}, {"0001", "Veltrix", "COM2"}, {"0002", "Other", "COM3"}});
    // Sorted, the lines are Other, Veltrix, Veltrix, so 1 and 2 are the two equal ones. Both lead
    // to key 0001 on COM2, the later of the two in the hive.
    for (int line : {1, 2}) {
        SCOPED_TRACE(line);
        // Enumerated again in each round, because the pick before took the list with it.
        ASSERT_EQ(selection.EnumerateModems(), 1);
        pick(line);
        EXPECT_EQ(lines, (std::vector<std::string>{"Other", "Veltrix", "Veltrix"}));
        ASSERT_NE(picked, nullptr);
        EXPECT_STREQ(picked->attachedTo, "COM2");
    }
}

TEST_F(SelModemTest, UnreadableValuesLeaveTheirTextsEmpty) {
    // With the terminating zero the two models need 257 and 256 bytes, one on each side of the
    // limit. The port names below do the same with 12 and 11 characters.
    const std::string longModel(256, 'M');  // 256 bytes with its terminator do not fit
    const std::string fittingModel(255, 'F');
    registry.install({
        {"0000", std::nullopt, "COM1"},
        {"0001", longModel, "COM2"},
        {"0002", fittingModel, "COM3"},
        {"0003", "Long port", "COM123456789"},  // 12 characters: more than the field holds
        {"0004", "Fitting port", "COM12345678"},
        {"0005", "No port", std::nullopt},
    });
    ASSERT_EQ(selection.EnumerateModems(), 1);
    struct Expected {
        std::string model;
        std::string attachedTo;
    };
    // In hive order. A value that is missing or too long costs only its own text: the entry stays
    // in the list and its other value is still read.
    const Expected expected[] = {{"", "COM1"},
                                 {"", "COM2"},
                                 {fittingModel, "COM3"},
                                 {"Long port", ""},
                                 {"Fitting port", "COM12345678"},
                                 {"No port", ""}};
    const ModemEntry* entry = selection.firstEntry.get();
    for (const Expected& e : expected) {
        ASSERT_NE(entry, nullptr);
        SCOPED_TRACE(entry->keyName);
        EXPECT_EQ(entry->model, e.model);
        EXPECT_EQ(entry->attachedTo, e.attachedTo);
        entry = entry->next.get();
    }
    // The walk must end exactly here; a further entry would mean that one key was listed twice.
    EXPECT_EQ(entry, nullptr);

    pick(0);  // an empty line sorts first: the last entry with an empty model

    ASSERT_NE(picked, nullptr);
    // Entries 0000 and 0001 both have an empty model, so the rule for equal lines applies and COM2
    // wins over COM1.
    EXPECT_STREQ(picked->attachedTo, "COM2");
}

TEST_F(SelModemTest, TheControlSetKeyServesWhenTheFirstKeyIsMissing) {
    // This hive has no key under kModemClassKey, so a modem can only be found through the second
    // key.
    registry.install({{"0000", "Backup", "COM4"}}, kControlSetClassKey);
    ASSERT_EQ(selection.EnumerateModems(), 1);
    pick(-1);
    ASSERT_NE(picked, nullptr);
    EXPECT_STREQ(picked->attachedTo, "COM4");
}

TEST_F(SelModemTest, NeitherClassKeyFindsNoModem) {
    // The first call reads the empty hive that ModemRegistry wrote when it was constructed, the
    // second one a hive whose only class is not a modem's.
    EXPECT_EQ(selection.EnumerateModems(), 0);
    registry.install({{"0000", "Printer", "LPT1"}},
                     "SYSTEM\\CurrentControlSet\\Services\\Class\\Printer");
    EXPECT_EQ(selection.EnumerateModems(), 0);
    EXPECT_EQ(selection.firstEntry, nullptr);
}

TEST_F(SelModemTest, OkWithoutASelectedLineSaysSoAndPicksNothing) {
    pick(-1, 1);  // nothing enumerated: the list is empty
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ISDN/Modem not selected");
    EXPECT_EQ(boxes[0].icon, IDI_EXCLAMATION);
    EXPECT_EQ(picked, nullptr);
}

}  // namespace
}  // namespace sessiontest
