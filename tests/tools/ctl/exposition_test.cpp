/*
 * Checks the metrics writer at three levels: the escaping of one label value, a round trip of
 * label values through the tests' own reader, and the exact text of several families together. The
 * table pins the escaped bytes, while the round trip shows that a parser undoes them.
 */
#include "tools/veltrix-ctl/exposition.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/tools/ctl/exposition_reader.h"

namespace {

using vxctl::Exposition;
using vxctl::LabelValue;
using vxctl::MetricFamily;

// Bytes that are not kept are first spelled as \xNN, and that backslash is then doubled like any
// other: ESC comes out as two backslashes and x1B. Some literals are split in two because a C++
// hex escape would otherwise take the following b as another digit.
TEST(LabelValueTest, EscapesWhatTheFormatAsksAndMakesEverythingElseSafeUtf8) {
    const struct {
        const char* name;
        std::string text;
        std::string value;
    } cases[] = {
        {"plain", "Veltrix Server Modem", "Veltrix Server Modem"},
        {"quote", "a \"b\"", "a \\\"b\\\""},
        {"backslash", "C:\\modem", "C:\\\\modem"},
        {"line feed", "one\ntwo", "one\\ntwo"},
        {"UTF-8 kept", "M\xc3\xbcnchen", "M\xc3\xbcnchen"},
        {"Latin-1 byte read as Latin-1", "M\xfcnchen", "M\xc3\xbcnchen"},
        {"escape sequence", "\x1b[31mred", "\\\\x1B[31mred"},
        {"carriage return", "a\rb", "a\\\\x0Db"},
        {"C1 control byte",
         "a\x9b"
         "b",
         "a\\\\x9Bb"},
        {"direction override",
         "a\xe2\x80\xae"
         "b",
         "a\\\\xE2\\\\x80\\\\xAEb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LabelValue(c.text), c.value);
    }
}

// What a reader of the format gets back is the text itself, for the characters the format
// escapes.
TEST(LabelValueTest, AReaderGetsTheTextBackWhateverQuotesBackslashesAndLineFeedsItHolds) {
    // The text of a backslash followed by the letter n must not come back as a line feed: it is
    // written with two backslashes and n, which the reader turns back into the same two
    // characters.
    for (const std::string text : {"\"", "\\", "\n", "\\n", "\\\"", "a\"\\\nb\\", ""}) {
        Exposition exposition;
        exposition.Add({"veltrix_test", "A test"}, {{"model", text}}, 1);
        const auto samples = vxtest::ReadExposition(exposition.Text());
        // Stops here on a wrong count, since samples[0] below needs an element.
        ASSERT_EQ(samples.size(), 1u) << exposition.Text();
        EXPECT_EQ(samples[0].labels.at("model"), text) << exposition.Text();
    }
}

TEST(ExpositionTest, EachFamilyOnceWithItsHelpAndTypeInTheOrderOfItsFirstSample) {
    const MetricFamily up{"veltrix_up", "Up or not"};
    const MetricFamily state{"veltrix_state", "The state"};
    Exposition exposition;
    exposition.Add(up, {{"line", "1"}}, 1);
    exposition.Add(state, {}, -1);
    // Added after another family, yet expected beside the first veltrix_up sample, with no second
    // HELP or TYPE line.
    exposition.Add(up, {{"line", "2"}, {"port", "COM1"}}, 0);
    EXPECT_EQ(exposition.Text(),
              "# HELP veltrix_up Up or not\n"
              "# TYPE veltrix_up gauge\n"
              "veltrix_up{line=\"1\"} 1\n"
              "veltrix_up{line=\"2\",port=\"COM1\"} 0\n"
              "# HELP veltrix_state The state\n"
              "# TYPE veltrix_state gauge\n"
              "veltrix_state -1\n");
    EXPECT_EQ(Exposition().Text(), "");
}

}  // namespace
