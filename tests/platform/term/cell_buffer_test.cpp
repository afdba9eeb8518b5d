/*
 * Checks a grid of character cells that remembers which columns changed in each row. The tests
 * write text through the current clip, then drain the changes with takeDamage(), which returns
 * runs of {row, first column, last column} with both ends included and forgets them. Draining
 * before the step under test is what ties the reported damage to that step.
 */
#include "platform/term/cell_buffer.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

using term::CellBuffer;
using term::Damage;
using term::Role;

class CellBufferTest : public ::testing::Test {
protected:
    // A new buffer starts fully damaged, so that is drained here; otherwise the first takeDamage()
    // in a test would report whole rows.
    CellBufferTest() : buffer(10, 3) { buffer.takeDamage(); }
    // The result is cols() long, so expected strings must spell out their trailing blanks.
    std::u32string row(int r) const {
        std::u32string s;
        for (int c = 0; c < buffer.cols(); ++c) s.push_back(buffer.at(c, r).ch);
        return s;
    }
    CellBuffer buffer;
};

TEST_F(CellBufferTest, ANewBufferIsAllDamaged) {
    CellBuffer fresh(4, 2);
    EXPECT_EQ(fresh.takeDamage(), (std::vector<Damage>{{0, 0, 3}, {1, 0, 3}}));
    EXPECT_TRUE(fresh.takeDamage().empty());
}

TEST_F(CellBufferTest, DamageCoversExactlyTheChangedRunPerRow) {
    buffer.write(2, 0, U"abc", Role::Window);
    buffer.write(7, 0, U"x", Role::Window);
    buffer.write(0, 2, U"z", Role::Window);
    // Row 0 gives one run: "abc" fills 2 to 4 and "x" sits at 7, so the untouched columns 5 and 6
    // are included. Row 1 has no entry.
    EXPECT_EQ(buffer.takeDamage(), (std::vector<Damage>{{0, 2, 7}, {2, 0, 0}}));
}

TEST_F(CellBufferTest, RewritingTheSameCellsDamagesNothing) {
    buffer.write(1, 1, U"same", Role::Button);
    buffer.takeDamage();
    buffer.write(1, 1, U"same", Role::Button);
    EXPECT_TRUE(buffer.takeDamage().empty());
    // A different role is a change even with the same characters.
    buffer.write(1, 1, U"s", Role::ButtonFocus);
    EXPECT_EQ(buffer.takeDamage(), (std::vector<Damage>{{1, 1, 1}}));
}

TEST_F(CellBufferTest, WritesOutsideTheBufferOrClipAreDropped) {
    // The result is the column where writing stopped: two cells fit at 8 and 9, giving 10 and not
    // 12.
    EXPECT_EQ(buffer.write(8, 0, U"abcd", Role::Window), 10);
    EXPECT_EQ(row(0), U"        ab");
    buffer.write(-2, 1, U"abcd", Role::Window);
    EXPECT_EQ(row(1), U"cd        ");
    buffer.put(0, 5, {});
    // Column, row, width, height: columns 2 to 4 of row 2.
    buffer.setClip({2, 2, 3, 1});
    buffer.fill({0, 0, 10, 3}, U'#', Role::Frame);
    EXPECT_EQ(row(2), U"  ###     ");
    EXPECT_EQ(row(0), U"        ab");
    buffer.resetClip();
    EXPECT_EQ(buffer.at(-1, 0).ch, U' ');
    EXPECT_EQ(buffer.at(10, 0).ch, U' ');
}

TEST_F(CellBufferTest, ControlsAreDrawnBlank) {
    // ESC, DEL and the C1 controls (U+009B is a control sequence's start to some terminals)
    // among printable characters, Latin-1's first letter after them included.
    buffer.write(0, 0, U"a\x1B\x7F\x80\x9B\x9F\xA0\xE9z", Role::Window);
    EXPECT_EQ(row(0), U"a     \xA0\xE9z ");
}

TEST_F(CellBufferTest, WideCharactersStayWhole) {
    // The C library's character widths follow the process-wide locale, so "C" is put back at the
    // end.
    std::setlocale(LC_ALL, "C.UTF-8");
    buffer.write(0, 0, U"\u4E2Dx", Role::Window);
    EXPECT_EQ(buffer.at(0, 0).ch, U'\u4E2D');
    EXPECT_EQ(buffer.at(1, 0).ch, U'\0');
    EXPECT_EQ(buffer.at(2, 0).ch, U'x');
    // Overwriting its right half blanks its left half.
    buffer.takeDamage();
    buffer.write(1, 0, U"y", Role::Window);
    EXPECT_EQ(row(0).substr(0, 3), U" yx");
    // Column 0 is damaged too, though the write touched only column 1.
    EXPECT_EQ(buffer.takeDamage(), (std::vector<Damage>{{0, 0, 1}}));
    // One that would cross the clip edge is a blank.
    buffer.setClip({0, 1, 3, 1});
    buffer.write(2, 1, U"\u4E2D", Role::Window);
    // The clip ends after column 2, so the right half would fall outside at 3.
    EXPECT_EQ(buffer.at(2, 1).ch, U' ');
    buffer.resetClip();
    // Overwriting its left half blanks its right half.
    buffer.write(4, 2, U"\u4E2D", Role::Window);
    buffer.write(4, 2, U"a", Role::Window);
    EXPECT_EQ(buffer.at(5, 2).ch, U' ');
    std::setlocale(LC_ALL, "C");
}

TEST_F(CellBufferTest, ResizeClearsAndDamagesEverything) {
    buffer.write(0, 0, U"abc", Role::Window);
    buffer.resize(3, 1);
    EXPECT_EQ(buffer.at(0, 0).ch, U' ');
    EXPECT_EQ(buffer.takeDamage(), (std::vector<Damage>{{0, 0, 2}}));
    buffer.resize(0, 0);
    EXPECT_TRUE(buffer.takeDamage().empty());
}

}  // namespace
