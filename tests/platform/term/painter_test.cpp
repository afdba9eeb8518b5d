/*
 * Paints single controls into a small in-memory cell buffer and reads the cells back as
 * characters, roles and flags, so no terminal is needed. The fixture pairs a buffer of 30 by 8
 * cells with a painter that uses ASCII glyphs, which lets the expected rows be written as plain
 * strings. GoogleTest builds a new fixture for each test, but the cases inside one test often
 * paint over the same cells, so a control also has to replace what the case before it left there.
 * The bitmap test stands apart, with its own buffer and Unicode glyphs.
 */
#include "platform/term/painter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using term::CellBuffer;
using term::ControlLook;
using term::Label;
using term::Painter;
using term::Role;

class PainterTest : public ::testing::Test {
protected:
    PainterTest() : buffer(30, 8), paint(buffer, term::asciiGlyphs()) {}
    // Reads n cells of row r from column from. It stops at the right edge, so a range that runs
    // past it gives a shorter string; r itself is not checked and must lie inside the buffer.
    std::u32string row(int r, int from = 0, int n = 30) const {
        std::u32string s;
        for (int c = from; c < from + n && c < buffer.cols(); ++c) s.push_back(buffer.at(c, r).ch);
        return s;
    }
    // Declared before paint because members are initialised in this order and the painter is
    // constructed on the buffer.
    CellBuffer buffer;
    Painter paint;
};

TEST_F(PainterTest, DefaultButtonReadsDifferentlyFromAPlainOne) {
    // The -1 in a label means that it has no mnemonic. "< OK >" takes six of the ten cells, which
    // leaves two blanks on either side and puts the bracket at column 2, where the role and the
    // flags are read.
    paint.button({0, 0, 10, 1}, {U"OK", -1}, true, {});
    paint.button({0, 1, 10, 1}, {U"OK", -1}, false, {});
    EXPECT_EQ(row(0, 0, 10), U"  < OK >  ");
    EXPECT_EQ(row(1, 0, 10), U"  [ OK ]  ");
    EXPECT_EQ(buffer.at(2, 0).role, Role::ButtonDefault);
    EXPECT_TRUE(buffer.at(2, 0).flags & term::CellBold);
    // The last argument holds enabled, then focused; an empty one paints an enabled control
    // without the focus.
    paint.button({0, 2, 10, 1}, {U"OK", -1}, false, {true, true});
    EXPECT_EQ(buffer.at(2, 2).role, Role::ButtonFocus);
    paint.button({0, 3, 10, 1}, {U"OK", -1}, false, {false, false});
    EXPECT_EQ(buffer.at(2, 3).role, Role::ButtonDisabled);
}

TEST_F(PainterTest, MnemonicIsUnderlinedAndNothingElse) {
    // The label's number is the index of the mnemonic in its text. "[ Apply ]" is nine cells wide
    // in twelve, and the odd spare cell goes to the right, so the text starts after one blank and
    // "[ ", at column 3.
    paint.button({0, 0, 12, 1}, {U"Apply", 0}, false, {});
    EXPECT_EQ(row(0, 0, 12), U" [ Apply ]  ");
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ((buffer.at(c, 0).flags & term::CellUnderline) != 0, c == 3) << c;
}

TEST_F(PainterTest, NarrowButtonDropsItsInnerBlanksFirst) {
    // "[ Run ]" would need seven cells; without the inner blanks it fits the five exactly and the
    // caption stays whole.
    paint.button({0, 0, 5, 1}, {U"Run", -1}, false, {});
    EXPECT_EQ(row(0, 0, 5), U"[Run]");
}

TEST_F(PainterTest, CheckBoxShowsItsState) {
    paint.checkBox({0, 0, 20, 1}, {U"Point to Point", -1}, true, {});
    paint.checkBox({0, 1, 20, 1}, {U"Point to Point", -1}, false, {});
    EXPECT_EQ(row(0, 0, 18), U"[x] Point to Point");
    EXPECT_EQ(row(1, 0, 3), U"[ ]");
}

TEST_F(PainterTest, EditScrollsToTheCaretAndShowsTheRoomUnderItsLimit) {
    // Underscores show how many characters can still be typed: 3 of 8 leaves five of them, then
    // blanks. A limit of 0 means none, so they fill the field. With the caret at 12 in ten cells
    // the text starts at its character 3, because the caret needs a cell of its own in column 9.
    struct Case {
        const char* name;
        std::u32string text;
        int caret;
        int limit;
        std::u32string shown;
    } cases[] = {
        {"short, limit 8", U"555", 3, 8, U"555_____  "},
        {"no limit", U"555", 3, 0, U"555_______"},
        {"at the limit", U"12345678", 8, 8, U"12345678  "},
        {"scrolled to the end", U"0123456789AB", 12, 16, U"3456789AB_"},
        {"caret at the start", U"0123456789AB", 0, 16, U"0123456789"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The caret is passed as both ends of the selection too, which makes the selection empty.
        paint.edit({0, 0, 10, 1}, c.text, c.caret, c.caret, c.caret, c.limit, false, {});
        EXPECT_EQ(row(0, 0, 10), c.shown);
        EXPECT_EQ(buffer.at(0, 0).role, Role::Field);
    }
}

// The selection shows, in the part of the text shown, while the edit has the focus.
TEST_F(PainterTest, TheSelectionOfTheFocusedEditStandsOut) {
    // The end of a selection is exclusive: 2 to 5 marks columns 2, 3 and 4. In the scrolled case
    // the first character shown is number 3, so the selection from 1 to 12 covers columns 0 to 8,
    // and column 9 lies past the text.
    struct Case {
        const char* name;
        int caret, selStart, selEnd;
        bool focused;
        std::u32string roles;  // s: selected, f: the field's own
    } cases[] = {
        {"all selected", 7, 0, 7, true, U"sssssssfff"},
        {"the middle", 2, 2, 5, true, U"ffsssffff"},
        {"none", 3, 3, 3, true, U"ffffffffff"},
        {"without the focus", 7, 0, 7, false, U"ffffffffff"},
        {"scrolled: the part shown", 12, 1, 12, true, U"sssssssssf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u32string text = c.caret > 10 ? U"0123456789AB" : U"5551234";
        paint.edit({0, 0, 10, 1}, text, c.caret, c.selStart, c.selEnd, 16, false,
                   {true, c.focused});
        std::u32string roles;
        // Compares as many columns as the case has letters.
        for (int col = 0; col < static_cast<int>(c.roles.size()); ++col)
            roles += buffer.at(col, 0).role == Role::FieldSelected ? U's' : U'f';
        EXPECT_EQ(roles, c.roles);
    }
}

TEST_F(PainterTest, ReadOnlyAndDisabledEditsLookDifferent) {
    paint.edit({0, 0, 8, 1}, U"Active", 0, 0, 0, 0, true, {});
    paint.edit({0, 1, 8, 1}, U"Active", 0, 0, 0, 0, false, {false, false});
    paint.edit({0, 2, 8, 1}, U"", 0, 0, 0, 0, false, {false, false});
    EXPECT_EQ(row(0, 0, 8), U"Active  ");
    EXPECT_EQ(buffer.at(0, 0).role, Role::FieldReadOnly);
    EXPECT_EQ(row(1, 0, 8), U"Active..");
    EXPECT_EQ(buffer.at(0, 1).role, Role::FieldDisabled);
    // An empty greyed placeholder is still visible.
    EXPECT_EQ(row(2, 0, 8), U"........");
}

TEST_F(PainterTest, GroupBoxIsATitledFrame) {
    paint.groupBox({0, 0, 12, 3}, {U"Flags", -1}, {});
    EXPECT_EQ(row(0, 0, 12), U"+ Flags ---+");
    EXPECT_EQ(row(1, 0, 12), U"|          |");
    EXPECT_EQ(row(2, 0, 12), U"+----------+");
}

TEST_F(PainterTest, StaticTextWrapsAndLeavesBlanksToWhatIsBeneath) {
    // Painted first, so that the blanks that lead the text's second line pass over it. Were they
    // drawn, they would wipe out the button.
    paint.button({0, 1, 7, 1}, {U"Run", -1}, false, {});
    // Sixteen blanks take eight cells.
    paint.text({0, 0, 20, 2}, U"Enter it.\n                Number:", {});
    EXPECT_EQ(row(0, 0, 9), U"Enter it.");
    EXPECT_EQ(row(1, 0, 15), U"[ Run ] Number:");
}

TEST_F(PainterTest, ListExpandsTabsScrollsAndMarksTheSelection) {
    const std::vector<std::u32string> rows = {U"A:\t1", U"B:\t2", U"C:\t3", U"D:\t4"};
    // The arguments after the rows are the tab stops, the selected row and the top row. The stop
    // at 5 puts the text after the tab in column 5, and the last column goes to the scroll bar.
    paint.listBox({0, 0, 10, 2}, rows, {5}, 2, 2, {true, true});
    // Scrolled to the end: the thumb is at the bottom.
    EXPECT_EQ(row(0, 0, 10), U"C:   3   |");
    EXPECT_EQ(row(1, 0, 10), U"D:   4   #");
    EXPECT_EQ(buffer.at(0, 0).role, Role::ListFocus);
    EXPECT_EQ(buffer.at(0, 1).role, Role::List);
    // All rows shown: no scroll column.
    paint.listBox({0, 3, 10, 4}, rows, {5}, -1, 0, {});
    EXPECT_EQ(row(6, 0, 10), U"D:   4    ");
    // A top past the end is pulled back.
    paint.listBox({0, 0, 10, 2}, rows, {5}, -1, 9, {});
    // Four rows in two lines allow a top of 2 at most, so 9 becomes 2 and row C comes first.
    EXPECT_EQ(row(0, 0, 6), U"C:   3");
}

// A row wider than its list: the selected one of the focused list shows its end, the others
// their start.
TEST_F(PainterTest, TheSelectedRowOfAFocusedListWiderThanTheListShowsItsEnd) {
    // Both rows end in the same ten digits, exactly the width of the list, so a row that shows its
    // end reads as the digits alone.
    const std::vector<std::u32string> rows = {U"SPID: 0123456789", U"TEI: 0123456789"};
    struct Case {
        const char* what;
        int selected;
        bool focused;
        std::u32string first, second;
    };
    const Case cases[] = {
        {"the first selected", 0, true, U"0123456789", U"TEI: 01234"},
        {"the second selected", 1, true, U"SPID: 0123", U"0123456789"},
        {"without the focus", 0, false, U"SPID: 0123", U"TEI: 01234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        paint.listBox({0, 0, 10, 2}, rows, {}, c.selected, 0, {true, c.focused});
        EXPECT_EQ(row(0, 0, 10), c.first);
        EXPECT_EQ(row(1, 0, 10), c.second);
    }
}

// The focus of a list shows even without a selection: on its top row, or its first line when empty.
TEST_F(PainterTest, AFocusedListWithoutASelectionShowsTheFocusOnItsTopRow) {
    const std::vector<std::u32string> rows = {U"A", U"B", U"C", U"D"};
    struct Case {
        const char* what;
        std::vector<std::u32string> rows;
        int top;
        bool focused;
        Role first, second;
    };
    const Case cases[] = {
        {"focused, scrolled", rows, 1, true, Role::ListFocus, Role::List},
        {"focused, empty", {}, 0, true, Role::ListFocus, Role::List},
        {"not focused", rows, 0, false, Role::List, Role::List},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case also needs the focus role left in the first line by the earlier ones to be
        // replaced.
        paint.listBox({0, 0, 10, 2}, c.rows, {}, -1, c.top, {true, c.focused});
        EXPECT_EQ(buffer.at(0, 0).role, c.first);
        EXPECT_EQ(buffer.at(0, 1).role, c.second);
    }
}

TEST_F(PainterTest, ProgressFillsInProportion) {
    // Values outside 0 to 100 are drawn as the nearer end of that range.
    struct Case {
        int percent;
        std::u32string shown;
    } cases[] = {{0, U".........."},
                 {50, U"#####....."},
                 {100, U"##########"},
                 {150, U"##########"},
                 {-5, U".........."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        paint.progress({0, 0, 10, 1}, c.percent);
        EXPECT_EQ(row(0, 0, 10), c.shown);
    }
}

TEST_F(PainterTest, TabsMarkTheActiveOneAndShiftToShowIt) {
    const std::vector<std::u32string> caps = {U"Switch", U"Port", U"About"};
    paint.tabs({0, 0, 30, 1}, caps, 1, {});
    EXPECT_EQ(row(0, 0, 30), U" Switch [Port] About          ") << "nothing after the last tab";
    EXPECT_EQ(buffer.at(8, 0).role, Role::TabActive);
    EXPECT_EQ(buffer.at(2, 0).role, Role::Tab);
    paint.tabs({0, 0, 30, 1}, caps, 1, {true, true});
    EXPECT_EQ(buffer.at(8, 0).role, Role::TabFocus)
        << "only the focused strip's tab wears the focus look";
    // Each caption takes two extra cells, for blanks or brackets, so the strip is 8 + 6 + 7 = 21
    // cells long. To show the last tab in ten cells it shifts by 11, which cuts "Port" to "rt".
    paint.tabs({0, 1, 10, 1}, caps, 2, {});
    EXPECT_EQ(row(1, 0, 10), U"rt [About]");
}

TEST_F(PainterTest, WindowCentresItsCaptionInTheBorder) {
    // The caption with its two blanks takes 7 of the 18 cells between the corners; of the 11 left,
    // five go before it and six after. Column 8 is therefore inside the title.
    paint.window({0, 0, 20, 3}, U"Title");
    EXPECT_EQ(row(0, 0, 20), U"+----- Title ------+");
    EXPECT_EQ(buffer.at(8, 0).role, Role::Caption);
    EXPECT_EQ(row(1, 0, 20), U"|                  |");
}

TEST_F(PainterTest, NothingIsDrawnOutsideTheRectangle) {
    // Taking the damage also clears it, so the later call reports just what the three controls
    // below touched.
    buffer.takeDamage();
    paint.edit({5, 2, 6, 1}, U"a long text that does not fit", 0, 0, 0, 0, false, {});
    paint.listBox({5, 3, 6, 2}, {U"a very long row", U"x"}, {}, 0, 0, {});
    paint.groupBox({5, 5, 6, 2}, {U"A long title", -1}, {});
    for (const auto& d : buffer.takeDamage()) {
        // The rectangles start at column 5 and are six wide, so the last column allowed is 10,
        // inclusive.
        EXPECT_GE(d.first, 5);
        EXPECT_LE(d.last, 10);
    }
}

TEST(Bitmap, TwoPixelRowsPerCell) {
    CellBuffer buffer(2, 1);
    Painter paint(buffer, term::unicodeGlyphs());
    // The pixels are stored row by row. A cell shows the upper pixel as its foreground and the
    // lower as its background, so the first cell gets 1 over 3 and the second 2 over 4.
    const std::uint8_t pixels[] = {1, 2, 3, 4};  // 2 x 2
    paint.bitmap({0, 0, 2, 1}, {2, 2, pixels});
    EXPECT_EQ(buffer.at(0, 0).fg, 1);
    EXPECT_EQ(buffer.at(0, 0).bg, 3);
    EXPECT_EQ(buffer.at(1, 0).fg, 2);
    EXPECT_EQ(buffer.at(1, 0).bg, 4);
    EXPECT_EQ(buffer.at(0, 0).role, Role::Picture);
}

}  // namespace
