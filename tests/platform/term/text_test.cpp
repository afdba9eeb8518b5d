/*
 * Tests the helpers that turn raw bytes into characters and lay those characters out in terminal
 * cells: decoding, narrowing runs of blanks, wrapping, cell counting and tab expansion. Inputs and
 * results are literals, so no test depends on another. Those that measure wide or combining
 * characters switch the process-wide locale to C.UTF-8 and end by setting it to "C".
 */
#include "platform/term/text.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(DecodeText, DecodesUtf8AndKeepsInvalidBytesAsLatin1) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string chars;
    } cases[] = {
        {"ascii", "OK", U"OK"},
        {"two bytes", "\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"three bytes", "\xE2\x97\x8F", U"\u25CF"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"stray continuation",
         "a\x80"
         "b",
         U"a\u0080b"},
        {"cut at the end", "a\xE2\x97", U"a\u00E2\u0097"},
        {"overlong", "\xC0\xAF", U"\u00C0\u00AF"},
        {"surrogate", "\xED\xA0\x80", U"\u00ED\u00A0\u0080"},
        {"latin-1 text", "Gr\xFC\xDF", U"Gr\u00FC\u00DF"},
    };
    // An invalid sequence comes out byte by byte, not as one substitute character: C0 AF, an
    // overlong slash, gives U+00C0 and U+00AF.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(term::decodeText(c.bytes), c.chars);
    }
}

TEST(NarrowBlankRuns, HalvesRunsAndKeepsSingleBlanks) {
    // A run shrinks to half its length, rounded up: 2 blanks become 1, 3 become 2 and 25 become
    // 13, so words stay apart.
    EXPECT_EQ(term::narrowBlankRuns(U"a b"), U"a b");
    EXPECT_EQ(term::narrowBlankRuns(U"a  b"), U"a b");
    EXPECT_EQ(term::narrowBlankRuns(U"a   b"), U"a  b");
    EXPECT_EQ(term::narrowBlankRuns(std::u32string(25, U' ') + U"X"),
              std::u32string(13, U' ') + U"X");
}

TEST(WrapText, BreaksAtBlanksAndLineFeeds) {
    struct Case {
        const char* name;
        std::u32string text;
        int cols;
        std::vector<std::u32string> lines;
    } cases[] = {
        {"fits", U"Dump", 10, {U"Dump"}},
        {"empty", U"", 10, {}},
        {"at a blank", U"Use Date and Time", 9, {U"Use Date", U"and Time"}},
        {"word longer than the line is cut", U"RxFrameReady", 5, {U"RxFra", U"meRea", U"dy"}},
        {"line feeds and an empty line", U"a\n\nb", 5, {U"a", U"", U"b"}},
        {"CR LF", U"a\r\nb", 5, {U"a", U"b"}},
        {"indentation is kept", U"    Port", 10, {U"  Port"}},
        {"no blank carried to the next line", U"ab   cd", 3, {U"ab", U"cd"}},
        {"zero columns", U"ab", 0, {U"a", U"b"}},
    };
    // Wrapping also narrows blank runs: "    Port" has 8 characters and would fit in 10, yet its
    // four blanks come out as two. With zero columns a line still takes one character.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(term::wrapText(c.text, c.cols), c.lines);
    }
}

TEST(WrapText, CountsWideCharactersAsTwoCells) {
    std::setlocale(LC_ALL, "C.UTF-8");
    EXPECT_EQ(term::charCells(U'\u4E2D'), 2);
    EXPECT_EQ(term::wrapText(U"\u4E2D\u4E2D\u4E2D", 4),
              (std::vector<std::u32string>{U"\u4E2D\u4E2D", U"\u4E2D"}));
    std::setlocale(LC_ALL, "C");
}

TEST(CharCells, AsciiLatinCombiningWideAndControlCharacters) {
    std::setlocale(LC_ALL, "C.UTF-8");
    struct Case {
        char32_t c;
        int cells;
    };
    for (const Case& k : {Case{U' ', 1}, Case{U'A', 1}, Case{U'~', 1}, Case{0x1F, 1}, Case{0x7F, 1},
                          Case{U'\u00E9', 1}, Case{U'\u0301', 0}, Case{U'\u20DD', 0},
                          Case{U'\u2500', 1}, Case{U'\u4E2D', 2}, Case{U'\U0001F600', 2}}) {
        SCOPED_TRACE(static_cast<std::uint32_t>(k.c));
        EXPECT_EQ(term::charCells(k.c), k.cells);
    }
    // 1 for e, 0 for the accent, 2 for the wide character and 1 for x.
    EXPECT_EQ(term::textCells(U"e\u0301\u4E2Dx"), 4);
    std::setlocale(LC_ALL, "C");
}

TEST(ExpandTabs, MovesToTheNextStop) {
    const std::vector<int> stops = {10};
    // "Flag 0:" ends at column 7, so three blanks reach the stop at 10; the label below ends at
    // 13, past the last stop, and gets one blank.
    EXPECT_EQ(term::expandTabs(U"Flag 0:\t4A", stops), U"Flag 0:   4A");
    EXPECT_EQ(term::expandTabs(U"A long label:\tB", stops), U"A long label: B");
    EXPECT_EQ(term::expandTabs(U"\t\t", {2, 4}), U"    ");
    EXPECT_EQ(term::expandTabs(U"x\ty", {}), U"x y");
}

}  // namespace
