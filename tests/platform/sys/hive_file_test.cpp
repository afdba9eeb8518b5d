/*
 * Tests that hive text is parsed into a tree of keys and values, written back from that tree, and
 * loaded, saved and locked on disk. The parser and formatter tests work on strings in memory: they
 * feed text to parseHive, look into the tree through root.find and value, and often pass the tree
 * through formatHive and parseHive again to see that nothing changed. The tests on disk share a
 * fixture that gives each one its own temporary directory, and they check what the file system
 * shows after a call: mode, owner, inode, leftover files. Lock and clean-up tests put a
 * VirtualClock in place through ClockScope, so that waiting costs no real time. Tests that need to
 * change owners, or that depend on root's own rules, skip themselves when not run as root.
 */
#include "platform/sys/hive_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "platform/sys/atomic_file.h"
#include "platform/sys/text.h"
#include "platform/sys/virtual_clock.h"
#include "tests/platform/sys/as_nobody.h"
#include "tests/support/temp_dir.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// Keeps the length of the view, so a NUL inside it counts: a view of "AB\0" with length 3 gives 41
// 42 00. Expected string data therefore has to be passed as a view with its length spelled out,
// because a plain literal would stop at the first NUL.
std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Gives null both when the key is absent and when the key lacks the value, so callers assert on
// the result before they use it. The pointer is used while the caller's hive is still in scope.
const RegValue* valueAt(const HiveFile& hive, std::string_view key, std::string_view name) {
    const HiveKey* k = hive.root.find(key);
    return k == nullptr ? nullptr : k->value(name);
}

// One value for each spelling the parser has to know. "Lone" has backslashes followed by neither a
// quote nor another backslash, which stay as they are; "Blob" runs over two lines through a
// trailing backslash; "Expand" and "Multi" hold UTF-16LE, two bytes to a character; "Odd" has a
// type number without a name of its own here.
constexpr std::string_view kAllTypes =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "; a comment\r\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Test]\r\n"
    "@=\"default text\"\r\n"
    "\"Plain\"=\"a \\\"quoted\\\" \\\\ back\\\\slash\"\r\n"
    "\"Empty\"=\"\"\r\n"
    "\"Lone\"=\"c:\\dir\\ \\n stays\"\r\n"
    "\"Count\"=dword:0000002a\r\n"
    "\"Blob\"=hex:01,02,ff,\\\r\n"
    "  0a,0b\r\n"
    "\"Expand\"=hex(2):25,00,50,00,25,00,00,00\r\n"
    "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
    "\"Big\"=hex(b):01,00,00,00,00,00,00,80\r\n"
    "\"Odd\"=hex(100):07\r\n"
    "\"Name with \\\"quote\\\"\"=dword:1\r\n";

// Checks type and raw bytes for each line of kAllTypes. Strings are held narrow with their closing
// NUL, so the eight UTF-16 bytes of "Expand" come out as the four bytes of "%P%" and its NUL, and
// dword 2a is stored lowest byte first as 2a 00 00 00.
TEST(ParseHive, EveryValueType) {
    const HiveFile hive = parseHive(kAllTypes, "t.reg");
    // The message after << is evaluated only when the check fails, that is when problems has a
    // first element, so front() is not reached on an empty list.
    EXPECT_TRUE(hive.problems.empty()) << hive.problems.front();
    EXPECT_TRUE(hive.version5);
    EXPECT_TRUE(hive.crlf);
    // Written in another case than in the text, as is "plain" below, so that the lookups also
    // prove that key and value names are matched without regard to case.
    const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\test";
    struct Case {
        const char* name;
        std::uint32_t type;
        std::vector<std::uint8_t> data;
    } cases[] = {
        {"", REG_SZ, bytes(std::string_view("default text\0", 13))},
        {"plain", REG_SZ, bytes(std::string_view("a \"quoted\" \\ back\\slash\0", 24))},
        {"Empty", REG_SZ, {0}},
        {"Lone", REG_SZ, bytes(std::string_view("c:\\dir\\ \\n stays\0", 17))},
        {"Count", REG_DWORD, {0x2a, 0, 0, 0}},
        {"Blob", REG_BINARY, {1, 2, 0xff, 0x0a, 0x0b}},
        {"Expand", REG_EXPAND_SZ, bytes(std::string_view("%P%\0", 4))},
        {"Multi", REG_MULTI_SZ, bytes(std::string_view("a\0b\0\0", 5))},
        {"Big", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0x80}},
        {"Odd", 0x100, {7}},
        {"Name with \"quote\"", REG_DWORD, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RegValue* v = valueAt(hive, key, c.name);
        // ASSERT leaves the test here on null; an EXPECT would go on and dereference it.
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->type, c.type);
        EXPECT_EQ(v->data, c.data);
    }
}

// Under the REGEDIT4 header the bytes of hex(2) are one character each, so 41,42,00 is "AB" with
// its NUL. Read as UTF-16 the same three bytes would end in half a unit.
TEST(ParseHive, Regedit4StringHexIsNarrow) {
    const HiveFile hive =
        parseHive("REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"E\"=hex(2):41,42,00\n", "t.reg");
    EXPECT_FALSE(hive.version5);
    EXPECT_FALSE(hive.crlf);
    const RegValue* v = valueAt(hive, "HKEY_LOCAL_MACHINE\\K", "E");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->data, bytes(std::string_view("AB\0", 3)));
}

// Deleting a key takes its subkeys along and matches without regard to case: [-...\a\b] removes
// A\B together with C. The value line after it has no key to go to and is dropped without a
// problem being reported. "Y"=- removes the single value y and leaves z.
TEST(ParseHive, DeletionsOfKeysAndValues) {
    const HiveFile hive = parseHive(
        "REGEDIT4\n"
        "[HKEY_LOCAL_MACHINE\\A\\B\\C]\n\"x\"=\"1\"\n"
        "[HKEY_LOCAL_MACHINE\\A\\Keep]\n\"y\"=\"2\"\n\"z\"=\"3\"\n"
        "[-HKEY_LOCAL_MACHINE\\a\\b]\n\"ignored\"=\"4\"\n"
        "[HKEY_LOCAL_MACHINE\\A\\Keep]\n\"Y\"=-\n"
        "[HKEY_LOCAL_MACHINE\\D\\E]\n[-HKEY_LOCAL_MACHINE\\D]\n[HKEY_LOCAL_MACHINE\\D\\F]\n",
        "t.reg");
    EXPECT_TRUE(hive.problems.empty());
    EXPECT_EQ(hive.root.find("HKEY_LOCAL_MACHINE\\A\\B"), nullptr);
    // A key made again under a parent deleted just before.
    EXPECT_EQ(hive.root.find("HKEY_LOCAL_MACHINE\\D\\E"), nullptr);
    // Making D\F after D was deleted brings D back as a new key, without the E it had before.
    EXPECT_NE(hive.root.find("HKEY_LOCAL_MACHINE\\D\\F"), nullptr);
    const HiveKey* keep = hive.root.find("HKEY_LOCAL_MACHINE\\A\\Keep");
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->value("y"), nullptr);
    EXPECT_NE(keep->value("z"), nullptr);
}

// A deletion written right after a key of the same parent (where the parser takes that parent
// again without a walk) deletes, and creates nothing: neither the key nor its values.
TEST(ParseHive, ADeletionRightAfterASiblingDeletesAndCreatesNothing) {
    // The names in present and absent are subkeys looked up directly under HKEY_LOCAL_MACHINE\S.
    struct Case {
        const char* what;
        const char* text;
        std::vector<const char*> present, absent;
    };
    const Case cases[] = {
        {"a sibling there before",
         "[HKEY_LOCAL_MACHINE\\S\\Two]\n\"v\"=\"1\"\n[HKEY_LOCAL_MACHINE\\S\\One]\n"
         "[-HKEY_LOCAL_MACHINE\\S\\Two]\n",
         {"One"},
         {"Two"}},
        {"a sibling never there, values after it",
         "[HKEY_LOCAL_MACHINE\\S\\One]\n[-HKEY_LOCAL_MACHINE\\S\\Two]\n\"w\"=\"2\"\n",
         {"One"},
         {"Two"}},
        {"the key just read",
         "[HKEY_LOCAL_MACHINE\\S\\One]\n[-HKEY_LOCAL_MACHINE\\S\\One]\n",
         {},
         {"One"}},
        {"a sibling made after it",
         "[HKEY_LOCAL_MACHINE\\S\\One]\n[-HKEY_LOCAL_MACHINE\\S\\Two]\n"
         "[HKEY_LOCAL_MACHINE\\S\\Three]\n",
         {"One", "Three"},
         {"Two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HiveFile hive = parseHive(std::string("REGEDIT4\n") + c.text, "t.reg");
        EXPECT_TRUE(hive.problems.empty());
        const HiveKey* parent = hive.root.find("HKEY_LOCAL_MACHINE\\S");
        // The parent has to outlive its children: in "the key just read" its one subkey is
        // deleted, and S itself must still be found.
        ASSERT_NE(parent, nullptr);
        for (const char* name : c.present) EXPECT_NE(parent->find(name), nullptr) << name;
        for (const char* name : c.absent) EXPECT_EQ(parent->find(name), nullptr) << name;
        // "w" stands after a deletion line, so it must not end up on the sibling that was open
        // before that line.
        for (const char* name : c.present) EXPECT_EQ(parent->find(name)->value("w"), nullptr);
    }
}

// Each bad line costs itself and nothing more: parsing goes on, and good lines after it are kept.
// Nine digits in "g" overflow 32 bits, and the three bytes of "h" are fine because a version 4
// hive takes them as narrow characters.
TEST(ParseHive, MalformedLinesAreReportedWithFileAndLineAndSkipped) {
    const std::string text =
        "REGEDIT4\n"                   // 1
        "[HKEY_LOCAL_MACHINE\\K]\n"    // 2
        "\"a\"=dword:xyz\n"            // 3
        "\"b\"=\"unterminated\n"       // 4
        "garbage line\n"               // 5
        "\"c\"=hex:01,zz\n"            // 6
        "[HKEY_NOWHERE\\K]\n"          // 7
        "\"d\"=\"under a bad key\"\n"  // 8
        "[HKEY_LOCAL_MACHINE\\K\n"     // 9
        "[HKEY_LOCAL_MACHINE\\K]\n"    // 10
        "\"e\"=wordy:1\n"              // 11
        "\"f\" \"missing equals\"\n"   // 12
        "\"g\"=dword:123456789\n"      // 13
        "\"h\"=hex(2):41,00,42\n"      // 14 (odd UTF-16? no: version 4)
        "\"ok\"=\"still read\"\n";     // 15
    const HiveFile hive = parseHive(text, "/x/sys.reg");
    // The eighth line is not in this list: its value stands under a key that was refused on the
    // seventh, and it is dropped without a second report.
    const std::vector<std::string> expectedLines = {"3", "4", "5", "6", "7", "9", "11", "12", "13"};
    ASSERT_EQ(hive.problems.size(), expectedLines.size());
    for (std::size_t i = 0; i < expectedLines.size(); ++i) {
        SCOPED_TRACE(hive.problems[i]);
        EXPECT_EQ(hive.problems[i].rfind("/x/sys.reg:" + expectedLines[i] + ": ", 0), 0u);
    }
    const HiveKey* k = hive.root.find("HKEY_LOCAL_MACHINE\\K");
    ASSERT_NE(k, nullptr);
    EXPECT_NE(k->value("ok"), nullptr);
    EXPECT_NE(k->value("h"), nullptr);
    // "d" is looked for here as well, so that a value under the refused key is seen not to have
    // slipped into the key that was open before it.
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"})
        EXPECT_EQ(k->value(name), nullptr) << name;
}

TEST(ParseHive, MissingHeaderAndBadUtf16AreProblems) {
    EXPECT_EQ(parseHive("[HKEY_LOCAL_MACHINE\\K]\n", "t").problems.size(), 1u);
    // With the version 5 header hex(1) is UTF-16, and three bytes are one unit and a half. That is
    // reported for the third line of the text, whereas a version 4 hive accepts an odd count.
    const HiveFile odd = parseHive(
        "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\K]\n\"s\"=hex(1):41,00,42\n",
        "t");
    ASSERT_EQ(odd.problems.size(), 1u);
    EXPECT_EQ(odd.problems[0].rfind("t:3: ", 0), 0u);
}

TEST(ParseHive, Utf16FileWithBom) {
    const std::string text =
        "Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"M\"=\"Modem\"\r\n";
    // The bytes FF FE mark UTF-16 little-endian. The text is plain ASCII, so a zero byte after
    // each character is all the conversion it needs.
    std::string wide = "\xFF\xFE";
    for (char c : text) {
        wide += c;
        wide += '\0';
    }
    const HiveFile hive = parseHive(wide, "t");
    EXPECT_TRUE(hive.problems.empty());
    const RegValue* v = valueAt(hive, "HKEY_LOCAL_MACHINE\\K", "M");
    ASSERT_NE(v, nullptr);
    // The value comes out narrow, with the same bytes that an 8-bit file would give.
    EXPECT_EQ(v->data, bytes(std::string_view("Modem\0", 6)));
}

// A key nested far deeper than any registry is one problem line, not a crash of the recursive
// teardown; at the limit it is kept.
TEST(ParseHive, KeyDepthIsCappedWithAProblemLine) {
    // The root key counts as the first level, hence the loop from 1: 512 levels are
    // HKEY_LOCAL_MACHINE and 511 times "\k".
    const auto hiveOfDepth = [](std::size_t levels) {
        std::string key = "HKEY_LOCAL_MACHINE";
        for (std::size_t i = 1; i < levels; ++i) key += "\\k";
        return "REGEDIT4\n[" + key + "]\n\"v\"=\"deep\"\n";
    };
    const HiveFile deep = parseHive(hiveOfDepth(300'000), "t");
    // Comparing the whole list also shows that the value below the refused key adds no problem of
    // its own.
    ASSERT_EQ(deep.problems, std::vector<std::string>{"t:2: key nested deeper than 512 levels"});
    // The refused path leaves nothing behind, not even its upper levels.
    EXPECT_TRUE(deep.root.subkeys().empty());

    const HiveFile limit = parseHive(hiveOfDepth(512), "t");
    EXPECT_TRUE(limit.problems.empty());
    // A hive at the limit must also survive being written and read again, so formatter and parser
    // have to agree on the depth they allow.
    const HiveFile back = parseHive(formatHive(limit), "t");
    EXPECT_TRUE(back.problems.empty());
    EXPECT_EQ(formatHive(back), formatHive(limit));
}

// Strict UTF-8: what is not a sequence UTF-16 can carry is taken byte by byte as Latin-1.
TEST(Text, Utf8ToUtf16IsStrict) {
    // Joins the little-endian byte pairs into 16-bit units, so that the expected values can be
    // written as code units: AC 20 becomes 0x20AC.
    const auto units = [](std::string_view text) {
        const std::vector<std::uint8_t> b = utf8ToUtf16le(text);
        std::vector<unsigned> out;
        for (std::size_t i = 0; i + 1 < b.size(); i += 2) out.push_back(b[i] | b[i + 1] << 8);
        return out;
    };
    // Accepted sequences give the units of their character; refused ones give one unit per byte.
    // F0 9F 98 80 is U+1F600: less 0x10000 that leaves 0xF600, whose upper ten bits 0x3D and lower
    // ten bits 0x200 make the pair D83D DE00. F4 90 80 80 would be U+110000, one past the last
    // character, and comes out as four units.
    const struct {
        const char* what;
        std::string text;
        std::vector<unsigned> units;
    } cases[] = {
        {"ascii", "Az", {0x41, 0x7A}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes", "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"highest", "\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {0xF4, 0x90, 0x80, 0x80}},
        {"surrogate", "\xED\xA0\x80", {0xED, 0xA0, 0x80}},
        {"overlong two", "\xC0\x80", {0xC0, 0x80}},
        {"overlong three", "\xE0\x80\xAF", {0xE0, 0x80, 0xAF}},
        {"overlong four", "\xF0\x8F\xBF\xBF", {0xF0, 0x8F, 0xBF, 0xBF}},
        {"cut short", "\xE2\x82", {0xE2, 0x82}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(units(c.text), c.units);
        // The expectation is derived from the counts: a valid sequence of several bytes gives
        // fewer units than bytes (three to one, four to two), while a refused one gives as many.
        // ASCII also gives as many although it is valid, hence the exception for "Az".
        EXPECT_EQ(isUtf8(c.text), c.units.size() < c.text.size() || c.text == "Az");
        std::string back;
        const std::vector<std::uint8_t> wide = utf8ToUtf16le(c.text);
        EXPECT_TRUE(utf16leToUtf8(wide.data(), wide.size(), back));  // always valid UTF-16
    }
}

// Text with a carriage return goes as hex(1) UTF-16 in a version 5 hive. Bytes that are not UTF-8
// cannot go that way: they stay quoted, so that parsing what was written gives the same bytes.
TEST(FormatHive, StringsUtf16CannotCarryStayQuotedAndRoundTrip) {
    // The carriage returns stand inside the quotes and not before a line feed, so they belong to
    // the data and do not end the line.
    const std::string text =
        "Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\K]\r\n"
        "\"Above\"=\"a\rb\xF4\x90\x80\x80\"\r\n"
        "\"Surrogate\"=\"\xED\xA0\x80\r\"\r\n"
        "\"Overlong\"=\"\xC0\x80\r\"\r\n"
        "\"Utf8\"=\"\xC3\xA9\rx\"\r\n";
    const HiveFile first = parseHive(text, "t");
    ASSERT_TRUE(first.problems.empty());
    const std::string written = formatHive(first);
    // The bytes C3 A9 0D 78 are three characters, e9, 0d and 78, each written as two bytes, low
    // byte first, with a two-byte terminator at the end.
    EXPECT_NE(written.find("\"Utf8\"=hex(1):e9,00,0d,00,78,00,00,00"), std::string::npos)
        << written;
    const HiveFile second = parseHive(written, "t");
    EXPECT_TRUE(second.problems.empty()) << second.problems.front();
    const HiveKey* a = first.root.find("HKEY_LOCAL_MACHINE\\K");
    const HiveKey* b = second.root.find("HKEY_LOCAL_MACHINE\\K");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->values().size(), a->values().size());
    // Compares by position, so the order of the values has to survive the round trip too.
    for (std::size_t i = 0; i < a->values().size(); ++i) {
        SCOPED_TRACE(a->values()[i].name);
        EXPECT_EQ(b->values()[i].type, REG_SZ);
        EXPECT_EQ(b->values()[i].data, a->values()[i].data);
    }
    EXPECT_EQ(formatHive(second), written);

    // A line feed must go as hex: bytes that are not UTF-8 then become Latin-1 characters, and
    // the hive that comes back is read without a problem and stays as it is.
    HiveFile made;
    // Each of the four stray bytes turns into a character of its own, and such a character takes
    // two bytes in UTF-8: F4 becomes C3 B4 and 80 becomes C2 80. With "a", the line feed and the
    // NUL that makes the eleven bytes expected below.
    made.root.create("HKEY_LOCAL_MACHINE\\K")
        .setValue(RegValue::string("Lines", "a\n\xF4\x90\x80\x80"));
    const HiveFile again = parseHive(formatHive(made), "t");
    EXPECT_TRUE(again.problems.empty()) << again.problems.front();
    EXPECT_EQ(valueAt(again, "HKEY_LOCAL_MACHINE\\K", "Lines")->data,
              bytes(std::string_view("a\n\xC3\xB4\xC2\x90\xC2\x80\xC2\x80\0", 11)));
    // The bytes change once, on the first writing. From then on the text is valid UTF-8 and
    // further rounds leave it alone.
    EXPECT_EQ(formatHive(parseHive(formatHive(again), "t")), formatHive(again));
}

// Generated hives, texts made of what the format must escape or carry otherwise: backslashes,
// quotes, brackets, "=", ";", line breaks, bytes that are not UTF-8. Written and read back, each
// is the same hive, and writing it again gives the same text.
TEST(FormatHive, GeneratedHivesComeBackAsTheyWere) {
    // Short pieces, so that random joins put escapes side by side, such as a backslash right
    // before a quote, or bytes C3 A9 next to a lone 80.
    static const std::string kPieces[] = {
        "\\", "\"", "\\\"", "\\\\",     "[",    "]",    "=", ";", " ",    "a",     "Z",
        "0",  "\r", "\n",   "\xC3\xA9", "\xFF", "\x80", "@", "-", "hex:", "dword:"};
    // The fixed seed makes each run produce the same hives, so a failing round number can be run
    // again. The plain remainder is used below because the standard fixes the output of mt19937
    // but not that of its distributions.
    std::mt19937 random(24);
    // Joins from none up to and including most pieces, so empty strings occur as well.
    const auto text = [&random](std::size_t most) {
        std::string t;
        const std::size_t n = random() % (most + 1);
        for (std::size_t i = 0; i < n; ++i) t += kPieces[random() % std::size(kPieces)];
        return t;
    };
    // A std::function, since the lambda has to call itself for subkeys. An ASSERT inside it leaves
    // only the current call, not the test. Values are compared in order, subkeys by name.
    const std::function<void(const HiveKey&, const HiveKey&)> same = [&same](const HiveKey& a,
                                                                             const HiveKey& b) {
        ASSERT_EQ(a.values().size(), b.values().size());
        for (std::size_t i = 0; i < a.values().size(); ++i) {
            EXPECT_EQ(a.values()[i].name, b.values()[i].name);
            EXPECT_EQ(a.values()[i].type, b.values()[i].type);
            EXPECT_EQ(a.values()[i].data, b.values()[i].data) << a.values()[i].name;
        }
        ASSERT_EQ(a.subkeys().size(), b.subkeys().size());
        for (const auto& [name, key] : a.subkeys()) {
            const HiveKey* other = b.find(name);
            ASSERT_NE(other, nullptr) << name;
            same(*key, *other);
        }
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        HiveFile hive;
        // The remainders by 2 and by 3 run through the four combinations of version and line
        // ending within the first four rounds.
        hive.version5 = round % 2 == 0;
        hive.crlf = round % 3 != 0;
        for (int k = 0; k < 3; ++k) {
            std::string path = "HKEY_LOCAL_MACHINE\\K" + std::to_string(k);
            // Key names hold anything but the separator.
            std::string name = text(4);
            std::erase(name, '\\');
            // A key's name stands in brackets on a single line, so a line break would cut the
            // header in two.
            std::erase(name, '\r');
            std::erase(name, '\n');
            // An empty name would leave a backslash at the end of the path; the values then go
            // straight into K0, K1 or K2.
            if (!name.empty()) path += "\\" + name;
            HiveKey& key = hive.root.create(path);
            // The number at the end of each name keeps the four names of a key distinct whatever
            // the random part is, so no value replaces another.
            for (int v = 0; v < 4; ++v) {
                // A value's name goes on its line as it is: no line break in it.
                std::string valueName = text(5) + std::to_string(v);
                std::erase(valueName, '\r');
                std::erase(valueName, '\n');
                // The last value of each key is binary: its bytes go out as hex, so line breaks
                // and bytes that are not UTF-8 can stay in.
                if (v == 3) {
                    const std::string data = text(6);
                    key.setValue(RegValue{valueName, REG_BINARY, {data.begin(), data.end()}});
                } else {
                    std::string data = text(8);
                    // Only UTF-8 carries line breaks through hex(1) in a version 5 hive.
                    if (!isUtf8(data)) std::erase(data, '\n');
                    key.setValue(RegValue::string(valueName, data));
                }
            }
        }
        const std::string written = formatHive(hive);
        const HiveFile back = parseHive(written, "generated.reg");
        ASSERT_TRUE(back.problems.empty()) << back.problems.front() << "\n" << written;
        same(hive.root, back.root);
        // Beyond equal trees this wants equal text, which also covers what same() does not
        // compare: the header, the line endings and the order of the keys.
        EXPECT_EQ(formatHive(back), written);
    }
}

TEST(FormatHive, RoundTripKeepsEveryValue) {
    HiveFile hive = parseHive(kAllTypes, "t.reg");
    // Long binary data wraps onto continuation lines; a string with a line break goes as hex.
    hive.root.create("HKEY_LOCAL_MACHINE\\Software\\Test")
        .setValue(RegValue{"Long", REG_BINARY, std::vector<std::uint8_t>(100, 0xab)});
    hive.root.create("HKEY_LOCAL_MACHINE\\Software\\Test")
        .setValue(RegValue::string("Two lines", "a\r\nb"));
    // A key without values has nothing but its own line to carry it, so the writer must not leave
    // it out.
    hive.root.create("HKEY_CURRENT_USER\\Empty key");
    const std::string text = formatHive(hive);
    // The hive came from a version 5 text with CRLF, and the writer must keep both.
    EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\r\n", 0), 0u);
    const HiveFile back = parseHive(text, "back.reg");
    EXPECT_TRUE(back.problems.empty()) << back.problems.front();
    EXPECT_EQ(formatHive(back), text);
    const HiveKey* before = hive.root.find("HKEY_LOCAL_MACHINE\\Software\\Test");
    const HiveKey* after = back.root.find("HKEY_LOCAL_MACHINE\\Software\\Test");
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->values().size(), before->values().size());
    for (std::size_t i = 0; i < before->values().size(); ++i) {
        SCOPED_TRACE(before->values()[i].name);
        EXPECT_EQ(after->values()[i].name, before->values()[i].name);
        EXPECT_EQ(after->values()[i].type, before->values()[i].type);
        EXPECT_EQ(after->values()[i].data, before->values()[i].data);
    }
    EXPECT_NE(back.root.find("HKEY_CURRENT_USER\\Empty key"), nullptr);
}

// Gives each test a directory of its own. temp_ has to be declared before dir_, which is a
// reference to its path: members are initialised in the order of their declaration.
class HiveFileOnDisk : public ::testing::Test {
protected:
    vxtest::TempDir temp_;
    const std::string& dir_ = temp_.path();
};

// An administrator's copies beside the hive, old and of the temporaries' shape, outlive every
// save; a killed writer's temporary goes.
TEST_F(HiveFileOnDisk, TheAdministratorsFilesBesideTheHiveStay) {
    // The virtual clock starts at the real time, because the file times set below are absolute: an
    // hour back on the disk must be an hour back on the platform's clock too.
    const std::int64_t now = RealClock().epochMs();
    VirtualClock clock(now);
    ClockScope scope(clock);
    const std::string path = dir_ + "/system.reg";
    const std::string stale = "/.system.reg" + std::string(TEMPORARY_MARKER) + "k1ll3d";
    const char* kept[] = {"/.system.reg.backup", "/.system.reg.before", "/.system.reg.2026ok"};
    for (const std::string name : {kept[0], kept[1], kept[2], stale.c_str()}) {
        std::ofstream(dir_ + name) << "a copy";
        // Access and modification time, both an hour ago. epochMs counts milliseconds and timespec
        // wants seconds, hence the division by 1000.
        const timespec when[2] = {{now / 1000 - 3600, 0}, {now / 1000 - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ + name).c_str(), when, 0), 0);
    }
    ASSERT_EQ(saveHiveFile(path, HiveFile{}), ERROR_SUCCESS);
    for (const char* name : kept) EXPECT_EQ(vxtest::fileText(dir_ + name), "a copy") << name;
    EXPECT_FALSE(std::filesystem::exists(dir_ + stale));
}

// A hive file that does not exist loads as an empty hive with success, so a first run needs no
// special case. Saving makes the folders a and b on the way.
TEST_F(HiveFileOnDisk, MissingFileIsEmptyAndSaveCreatesDirectories) {
    HiveFile hive;
    ASSERT_EQ(loadHiveFile(dir_ + "/none.reg", hive), ERROR_SUCCESS);
    EXPECT_TRUE(hive.root.subkeys().empty());

    hive.root.create("HKEY_LOCAL_MACHINE\\K").setValue(RegValue::string("v", "1"));
    const std::string path = dir_ + "/a/b/system.reg";
    ASSERT_EQ(saveHiveFile(path, hive), ERROR_SUCCESS);
    HiveFile back;
    ASSERT_EQ(loadHiveFile(path, back), ERROR_SUCCESS);
    EXPECT_NE(back.root.find("HKEY_LOCAL_MACHINE\\K"), nullptr);
    // Nothing but the hive is left in the directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ + "/a/b"), fs::directory_iterator()), 1);
}

TEST_F(HiveFileOnDisk, SaveReplacesTheFileAsAWholeAndKeepsItsMode) {
    const std::string path = dir_ + "/system.reg";
    std::ofstream(path) << "REGEDIT4\n";
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    // Holds the permissions from before the save; the inode is kept in oldInode.
    const auto inodeBefore = fs::status(path).permissions();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const ino_t oldInode = st.st_ino;

    HiveFile hive;
    // These two flags choose the output: the REGEDIT4 header and bare line feeds, as the exact
    // text at the end of the test expects.
    hive.version5 = false;
    hive.crlf = false;
    hive.root.create("HKEY_LOCAL_MACHINE\\K");
    ASSERT_EQ(saveHiveFile(path, hive), ERROR_SUCCESS);
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_NE(st.st_ino, oldInode);  // renamed over, not rewritten in place
    EXPECT_EQ(fs::status(path).permissions(), inodeBefore);
    EXPECT_EQ(vxtest::fileText(path), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\K]\n");
}

TEST_F(HiveFileOnDisk, FailedSaveLeavesWhatWasThereAndNoTemporaryFile) {
    // A directory in the hive's place: the final rename fails, for root too.
    const std::string path = dir_ + "/system.reg";
    fs::create_directory(path);
    // The file inside shows that the failed save left the directory's contents alone.
    std::ofstream(path + "/inside") << "x";
    HiveFile hive;
    hive.root.create("HKEY_LOCAL_MACHINE\\K");
    EXPECT_NE(saveHiveFile(path, hive), ERROR_SUCCESS);
    EXPECT_TRUE(fs::exists(path + "/inside"));
    // One entry, the directory itself; a temporary file left behind would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(HiveFileOnDisk, NewFolderAndHiveAreReadableWhateverTheUmask) {
    // Under this umask, modes merely asked for at creation would shrink, 0755 to 0700 and 0644 to
    // 0600. The umask belongs to the whole process, so it is put back before the first ASSERT can
    // leave the test.
    const mode_t old = ::umask(077);
    HiveFile hive;
    const Error e = saveHiveFile(dir_ + "/etc/veltrix/system.reg", hive);
    ::umask(old);
    ASSERT_EQ(e, ERROR_SUCCESS);
    EXPECT_EQ(fs::status(dir_ + "/etc").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(dir_ + "/etc/veltrix").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(dir_ + "/etc/veltrix/system.reg").permissions(), fs::perms(0644));
}

// A hive that is a link is refused: replacing it would lose the link, and taking the target's
// mode would copy its set-id bits onto a root-owned hive.
TEST_F(HiveFileOnDisk, SymbolicLinkIsNotReplaced) {
    const std::string target = dir_ + "/target";
    const std::string path = dir_ + "/system.reg";
    std::ofstream(target) << "REGEDIT4\n";
    ASSERT_EQ(::chmod(target.c_str(), 06777), 0);
    fs::create_symlink(target, path);
    HiveFile hive;
    hive.root.create("HKEY_LOCAL_MACHINE\\K");
    // Refused with an error of its own, before anything changes: the link, its target and the
    // number of entries are checked below.
    EXPECT_EQ(saveHiveFile(path, hive), ERROR_STOPPED_ON_SYMLINK);
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(vxtest::fileText(target), "REGEDIT4\n");
    // The target and the link; a temporary file would be a third entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(HiveFileOnDisk, RootKeepsOwnerGroupAndModeWithoutSetIdBits) {
    if (!testing_support::runningAsRoot()) GTEST_SKIP() << "needs root";
    const std::string path = dir_ + "/system.reg";
    // From 06777 the set-id bits and the execute bits go, which leaves 0666; modes without either
    // are kept as they are.
    const struct {
        mode_t mode;
        mode_t kept;
    } cases[] = {{0640, 0640}, {06777, 0666}, {0600, 0600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        std::ofstream(path) << "REGEDIT4\n";
        // The owner is changed before the mode, because chown on Linux clears the set-id bits of
        // an executable file. The other way round, the 06777 case would not test what it says.
        ASSERT_EQ(::chown(path.c_str(), 0, testing_support::kNobody), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        HiveFile hive;
        ASSERT_EQ(saveHiveFile(path, hive), ERROR_SUCCESS);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_gid, testing_support::kNobody);
        // The mask takes in the set-id and sticky bits along with the permissions and leaves out
        // the file type.
        EXPECT_EQ(st.st_mode & 07777, c.kept);
    }
}

// Root does not write its hive where others could swap it.
TEST_F(HiveFileOnDisk, RootRefusesAFolderOthersMayWrite) {
    if (!testing_support::runningAsRoot()) GTEST_SKIP() << "needs root";
    const std::string folder = dir_ + "/shared";
    // Writable by the group, by others, and by everybody with the sticky bit, as /tmp is. The
    // sticky bit does not make a folder acceptable.
    for (const mode_t mode : {0775, 0757, 01777}) {
        SCOPED_TRACE(mode);
        fs::create_directory(folder);
        // Set by chmod, since a mode given at creation would be cut by the umask.
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
        HiveFile hive;
        HiveLock lock;
        EXPECT_EQ(lock.acquire(folder + "/system.reg"), ERROR_INVALID_SECURITY_DESCR);
        EXPECT_EQ(saveHiveFile(folder + "/system.reg", hive), ERROR_INVALID_SECURITY_DESCR);
        // Both calls must refuse before they create anything: no lock file and no temporary is
        // left.
        EXPECT_TRUE(fs::is_empty(folder));
        fs::remove(folder);
    }
}

// A hive whose size is not known ahead (a pipe) is still read to its end, over many blocks.
TEST_F(HiveFileOnDisk, HiveOfUnknownSizeIsReadToItsEnd) {
    const std::string path = dir_ + "/system.reg";
    // A pipe reports no useful size, so the reader cannot rely on one and has to go on until the
    // end of the data.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::string text = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n";
    constexpr int kValues = 20000;
    for (int i = 0; i < kValues; ++i) text += "\"v" + std::to_string(i) + "\"=\"value\"\n";
    // The writer needs a thread of its own: opening a pipe for writing waits for a reader, and the
    // text of over 300,000 bytes is more than a pipe holds by default. In one thread the test
    // would hang.
    std::thread writer([&] { std::ofstream(path) << text; });
    HiveFile hive;
    const Error e = loadHiveFile(path, hive);
    // Joined before any ASSERT, because leaving the test with a running std::thread object ends
    // the whole program.
    writer.join();
    ASSERT_EQ(e, ERROR_SUCCESS);
    EXPECT_TRUE(hive.problems.empty());
    const HiveKey* key = hive.root.find("HKEY_LOCAL_MACHINE\\K");
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->values().size(), static_cast<std::size_t>(kValues));
    // The last value, v19999, shows that the end was reached and not just a full first block.
    EXPECT_EQ(key->values().back().name, "v" + std::to_string(kValues - 1));
}

// Loading and saving both name the cause, so the user is told "is a directory" and not some
// general failure.
TEST_F(HiveFileOnDisk, DirectoryInPlaceOfTheHiveSaysSo) {
    fs::create_directory(dir_ + "/system.reg");
    HiveFile hive;
    EXPECT_EQ(loadHiveFile(dir_ + "/system.reg", hive), ERROR_DIRECTORY);
    EXPECT_EQ(saveHiveFile(dir_ + "/system.reg", hive), ERROR_DIRECTORY);
    EXPECT_EQ(errorText(ERROR_DIRECTORY), "is a directory");
}

// The lock beside the hive keeps a second changer waiting; what is planted at its name is not
// followed.
TEST_F(HiveFileOnDisk, HiveLockIsExclusiveAndNeverFollowsALink) {
    const std::string path = dir_ + "/system.reg";
    {
        HiveLock lock;
        ASSERT_EQ(lock.acquire(path), ERROR_SUCCESS);
        // flock belongs to the open file, not to the process, so a second open here competes with
        // the lock as another process would. LOCK_NB makes it fail at once where it would
        // otherwise wait.
        const int other = ::open((path + ".lock").c_str(), O_RDONLY);
        ASSERT_GE(other, 0);
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
        ::close(other);
    }
    // The end of the block destroyed the lock object, which frees the lock but leaves its file in
    // place: this open does not create one.
    const int other = ::open((path + ".lock").c_str(), O_RDONLY);
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);

    fs::remove(path + ".lock");
    // The link points to a name that does not exist. Opening it with creation would make that
    // file, which the last check would find.
    fs::create_symlink(dir_ + "/elsewhere", path + ".lock");
    HiveLock lock;
    EXPECT_EQ(lock.acquire(path), ERROR_STOPPED_ON_SYMLINK);
    EXPECT_FALSE(fs::exists(dir_ + "/elsewhere"));
}

// A lock held by someone else is waited for, in platform time, and only so long: then the
// acquire fails instead of hanging, and a lock given up meanwhile is taken.
TEST_F(HiveFileOnDisk, HiveLockWaitsABoundedTimeForAnotherHolder) {
    const std::string path = dir_ + "/system.reg";
    {
        // Taken and given up at once, just so that the lock file exists for the open below.
        HiveLock first;
        ASSERT_EQ(first.acquire(path), ERROR_SUCCESS);
    }
    const int holder = ::open(HiveLock::fileFor(path).c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    // A shared lock is enough to keep out an exclusive one, and a read-only descriptor is enough
    // to take it.
    ASSERT_EQ(::flock(holder, LOCK_SH), 0);
    VirtualClock clock;
    ClockScope scope(clock);
    // A wait without its bound fails here, not at the test's time-out.
    clock.setBound(4 * HiveLock::kWaitMs);
    HiveLock waiting;
    EXPECT_EQ(waiting.acquire(path), ERROR_TIMEOUT);
    EXPECT_GE(clock.monotonicMs(), HiveLock::kWaitMs);
    // The wait may overshoot its limit by less than a second of virtual time.
    EXPECT_LT(clock.monotonicMs(), HiveLock::kWaitMs + 1000);

    const std::uint64_t start = clock.monotonicMs();
    // Closing the holder's one descriptor gives up its lock while the second acquire is waiting.
    // This has to come before kWaitMs has passed, or that acquire would time out as well.
    clock.schedule(start + 3000, [holder] { ::close(holder); });
    HiveLock after;
    EXPECT_EQ(after.acquire(path), ERROR_SUCCESS);
    EXPECT_GE(clock.monotonicMs(), start + 3000);
    // The waiting side must notice the free lock within half a second, and not sleep through to
    // its limit.
    EXPECT_LT(clock.monotonicMs(), start + 3500);
}

// The attack: an ordinary user holds the hive's lock (flock needs only a descriptor read-only)
// and so stalls root's add and remove. The lock file is the hive owner's alone, whatever the
// umask and whatever stood there before.
TEST_F(HiveFileOnDisk, HiveLockFileIsTheHiveOwnersAlone) {
    if (!testing_support::runningAsRoot()) GTEST_SKIP() << "needs root";
    const std::string path = dir_ + "/system.reg";
    const std::string lockFile = HiveLock::fileFor(path);
    const unsigned nobody = testing_support::kNobody;
    const struct {
        const char* what;
        uid_t hiveOwner;  // root: no hive before, unless hiveGroup is another's
        gid_t hiveGroup;
        mode_t oldLockMode;  // 0: no lock file before
    } cases[] = {
        {"new lock, no hive", 0, 0, 0},
        {"lock left 0644 by an older version", 0, 0, 0644},
        {"lock left 0666", 0, 0, 0666},
        {"hive of another owner", nobody, nobody, 0644},
        {"hive of root in another group", 0, nobody, 0644},
    };
    // Lets nobody into the directory. Otherwise the check at the end could pass because of the
    // directory's mode and say nothing about the lock file's.
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(path);
        fs::remove(lockFile);
        // A hive is written only if its owner or group differs from root's; with both 0 the case
        // runs without one.
        const bool hive = c.hiveOwner != 0 || c.hiveGroup != 0;
        if (hive) {
            std::ofstream(path) << "REGEDIT4\n";
            ASSERT_EQ(::chown(path.c_str(), c.hiveOwner, c.hiveGroup), 0);
        }
        if (c.oldLockMode != 0) {
            std::ofstream(lockFile) << "";
            ASSERT_EQ(::chmod(lockFile.c_str(), c.oldLockMode), 0);
        }
        // With no umask a new file gets its full requested mode, so the 0600 found below must come
        // from the code and not from the environment.
        const mode_t old = ::umask(0);
        // The unnamed lock object is destroyed at the end of this statement, so the lock is free
        // again for the check by nobody.
        const Error e = HiveLock().acquire(path);
        ::umask(old);
        ASSERT_EQ(e, ERROR_SUCCESS);
        struct stat st {};
        ASSERT_EQ(::lstat(lockFile.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        // The lock file takes owner and group from the hive; where there is no hive, both are
        // root's.
        EXPECT_EQ(st.st_uid, c.hiveOwner);
        EXPECT_EQ(st.st_gid, c.hiveGroup);
        // Free now: only a descriptor nobody cannot get keeps nobody from holding it.
        if (c.hiveOwner != nobody) {
            // Asks for a shared lock without waiting. Where the hive belongs to nobody the lock
            // file does too, so that case is left out.
            EXPECT_NE(testing_support::runAsNobody("flock -n -s " + lockFile + " true"), 0);
        }
    }
}

}  // namespace
}  // namespace plat
