// Names compared without regard to case, as Windows compares registry and port names.
#include "platform/sys/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace plat {
namespace {

TEST(NoCaseTest, EqualityFoldsAsciiLettersOnly) {
    EXPECT_TRUE(equalsNoCase("com1", "COM1"));
    EXPECT_TRUE(equalsNoCase("", ""));
    EXPECT_FALSE(equalsNoCase("COM", "COM1"));
    EXPECT_FALSE(equalsNoCase("_", "\x7F"));
    // '[' and '{' lie 32 apart as 'A' and 'a' do, but are not letters.
    EXPECT_FALSE(equalsNoCase("[", "{"));
    EXPECT_FALSE(equalsNoCase("\xC4", "\xE4")) << "bytes outside ASCII compare as they are";
    EXPECT_TRUE(equalsNoCase('q', 'Q'));
    EXPECT_FALSE(equalsNoCase('@', '`'));
}

TEST(NoCaseTest, FoldedNamesAreEqualExactlyWhenTheNamesAreEqualWithoutCase) {
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const std::string x{'c', static_cast<char>(a)}, y{'C', static_cast<char>(b)};
            ASSERT_EQ(foldCase(x) == foldCase(y), equalsNoCase(x, y)) << a << " " << b;
        }
    EXPECT_EQ(foldCase("/dev/ttyS0"), "/DEV/TTYS0");
    EXPECT_EQ(foldCase(""), "");
}

// Names that differ in one byte only hash alike exactly when they are equal without case.
TEST(NoCaseTest, HashIsSharedExactlyByNamesEqualWithoutCase) {
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const std::string x{'c', static_cast<char>(a), 'm'}, y{'C', static_cast<char>(b), 'M'};
            ASSERT_EQ(hashNoCase(x) == hashNoCase(y), equalsNoCase(x, y)) << a << " " << b;
        }
    EXPECT_NE(hashNoCase("COM12"), hashNoCase("COM21"));
    EXPECT_NE(hashNoCase(""), hashNoCase(std::string(1, '\0')));
}

TEST(NoCaseTest, PrefixIsMatchedWithoutCase) {
    EXPECT_TRUE(startsWithNoCase("at+isw?", "AT+"));
    EXPECT_TRUE(startsWithNoCase("AT", ""));
    EXPECT_FALSE(startsWithNoCase("AT", "ATZ"));
    EXPECT_FALSE(startsWithNoCase("ATZ", "AZ"));
}

TEST(NoCaseTest, OrderIsByUpperCasedBytesSoUnderscoreFollowsTheLetters) {
    // Lower-cased, "_" (5F) would come before "a" (61); upper-cased it comes after "Z" (5A).
    std::vector<std::string> names{"_Spare", "zeta", "Beta", "a_b", "aB", "0001", "alpha"};
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return lessNoCase(a, b); });
    EXPECT_EQ(names,
              (std::vector<std::string>{"0001", "aB", "alpha", "a_b", "Beta", "zeta", "_Spare"}));
    EXPECT_FALSE(lessNoCase("ALPHA", "alpha"));
    EXPECT_FALSE(lessNoCase("alpha", "ALPHA"));
    EXPECT_TRUE(lessNoCase("alp", "ALPHA")) << "a prefix comes first";
}

// Long names: the first difference may lie in the first eight bytes, past them, or only in case.
TEST(NoCaseTest, LongNamesCompareAtTheirFirstDifferenceWithoutCase) {
    struct Case {
        const char *a, *b;
        int sign;
    } cases[] = {
        {"Alpha Server Modem 1", "Zeta Server Modem 1", -1},
        {"Veltrix Server Modem 00017", "Veltrix Server Modem 00016", 1},
        {"VELTRIX SERVER MODEM 00017", "veltrix server modem 00017", 0},
        {"Veltrix Server Modem_", "veltrix server modemZ", 1},
        {"Veltrix Server Modem", "Veltrix Server Modem 1", -1},
        {"veltrix server modems", "VELTRIX SERVER MODEM", 1},
        {"Veltrix\xC4 Server", "Veltrix\xE4 Server", -1},
    };
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(sign(compareNoCase(c.a, c.b)), c.sign);
        EXPECT_EQ(sign(compareNoCase(c.b, c.a)), -c.sign);
        EXPECT_EQ(lessNoCase(c.a, c.b), c.sign < 0);
    }
}

TEST(HexDigitTest, DigitsAndLettersOfEitherCaseHaveTheirValue) {
    const std::string digits = "0123456789ABCDEF";
    for (int v = 0; v < 16; ++v) {
        const char c = digits[static_cast<std::size_t>(v)];
        EXPECT_EQ(hexDigitValue(c), v) << c;
        EXPECT_EQ(hexDigitValue(static_cast<char>(std::tolower(c))), v) << c;
    }
    // The neighbours of the ranges, and a byte whose low bits would read as a digit.
    for (char c : {'/', ':', '@', 'G', '`', 'g', ' ', '\0', '\xB1'})
        EXPECT_EQ(hexDigitValue(c), -1) << int(c);
}

// One rule for all that reaches a terminal: UTF-8 shows as it is; what a terminal would act on
// (C0, DEL, C1 in either form) and bytes that are not UTF-8 show as \xNN, one a byte.
TEST(TerminalSafeTest, OnlyPrintableUtf8PassesAsItIs) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Veltrix Server Modem", "Veltrix Server Modem"},
        {"B\xC3\xBCro-Modem \xE2\x82\xAC \xF0\x9F\x93\x9E",
         "B\xC3\xBCro-Modem \xE2\x82\xAC \xF0\x9F\x93\x9E"},
        {"\x1B]0;owned\x07\x1B[2J", "\\x1B]0;owned\\x07\\x1B[2J"},
        {"line\r\nnext\ttab", "line\\x0D\\x0Anext\\x09tab"},
        {std::string("nul\0", 4), "nul\\x00"},
        {"del\x7F", "del\\x7F"},
        {"csi\x9B"
         "2J",
         "csi\\x9B2J"},  // C1 as a raw byte
        {"csi\xC2\x9B"
         "2J",
         "csi\\xC2\\x9B2J"},                 // C1 as UTF-8
        {"nbsp\xC2\xA0.", "nbsp\xC2\xA0."},  // just past C1
        {"latin1 \xFC", "latin1 \\xFC"},
        {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
        {"cut \xE2\x82", "cut \\xE2\\x82"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
        {"back\\slash", "back\\slash"},
        // Direction overrides would turn what follows them round on the screen.
        {"COM1 \xE2\x80\xAE"
         "moc.exe",
         "COM1 \\xE2\\x80\\xAEmoc.exe"},
        {"\xE2\x81\xA6"
         "isolate",
         "\\xE2\\x81\\xA6isolate"},
        {"left mark \xE2\x80\x8E.", "left mark \xE2\x80\x8E."},  // a mark, not an override
        // The right-to-left marks turn the blanks and dots beside them round.
        {"COM1 \xE2\x80\x8F.exe", "COM1 \\xE2\\x80\\x8F.exe"},
        {"COM1 \xD8\x9C.exe", "COM1 \\xD8\\x9C.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(terminalSafe(c.text), c.shown);
    }
}

TEST(TerminalSafeTest, ControlsAndDirectionOverridesAreTheirRanges) {
    const struct {
        std::uint32_t first;
        std::uint32_t last;
        bool control;
        bool direction;
    } ranges[] = {
        {0x00, 0x1F, true, false},     {0x20, 0x7E, false, false},
        {0x7F, 0x9F, true, false},     {0xA0, 0x2029, false, false},
        {0x202A, 0x202E, false, true}, {0x202F, 0x2065, false, false},
        {0x2066, 0x2069, false, true}, {0x206A, 0x10FFFF, false, false},
    };
    for (const auto& r : ranges) {
        for (const std::uint32_t cp : {r.first, r.last}) {
            SCOPED_TRACE(cp);
            EXPECT_EQ(isControl(cp), r.control);
            EXPECT_EQ(isDirectionOverride(cp), r.direction);
        }
    }
    for (const std::uint32_t cp : {0x061Bu, 0x061Cu, 0x061Du, 0x200Eu, 0x200Fu, 0x2010u}) {
        SCOPED_TRACE(cp);
        EXPECT_EQ(isRightToLeftMark(cp), cp == 0x061C || cp == 0x200F);
    }
}

TEST(TerminalSafeTest, Latin1BytesBecomeTheirCharacters) {
    EXPECT_EQ(latin1ToUtf8("B\xFCro"), "B\xC3\xBCro");
    EXPECT_EQ(latin1ToUtf8("\x9B\xFF\x7F"), "\xC2\x9B\xC3\xBF\x7F");
    EXPECT_EQ(latin1ToUtf8(""), "");
}

}  // namespace
}  // namespace plat
