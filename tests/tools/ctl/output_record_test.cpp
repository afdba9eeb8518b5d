// A result's record as people and programs get it: texts the tools take as UTF-8 stay UTF-8,
// the modem's bytes are read as Latin-1, and nothing reaches a terminal raw.
#include "tools/veltrix-ctl/output_record.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/tools/ctl/ctl_fixture.h"

namespace ctltest {
namespace {

using vxctl::Record;

// Every byte a text may hold, through JSON and back with a real parser.
TEST(OutputRecordTest, JsonGivesEveryTextBackAsItWas) {
    const struct {
        const char* what;
        std::string value;
        bool fromModem;
        std::string parsed;  // the UTF-8 a parser gives back
    } cases[] = {
        {"model in UTF-8", "B\xC3\xBCro-Modem", false, "B\xC3\xBCro-Modem"},
        {"path with quote and backslash", "/tmp/a \"b\"\\c", false, "/tmp/a \"b\"\\c"},
        {"controls", "\x1B]0;x\x07\r\n\t\x7F", false, "\x1B]0;x\x07\r\n\t\x7F"},
        {"C1 as UTF-8",
         "\xC2\x9B"
         "2J",
         false,
         "\xC2\x9B"
         "2J"},
        {"direction override", "evil\xE2\x80\xAEtxt.exe", false, "evil\xE2\x80\xAEtxt.exe"},
        {"not UTF-8, read as Latin-1", "caf\xE9", false, "caf\xC3\xA9"},
        {"modem byte 0xFC", "B\xFCro", true, "B\xC3\xBCro"},
        {"modem bytes that look like UTF-8", "B\xC3\xBC", true, "B\xC3\x83\xC2\xBC"},
        {"modem C1 and controls",
         std::string("\x9B"
                     "2J\x1B[0m\x00",
                     8),
         true,
         std::string("\xC2\x9B"
                     "2J\x1B[0m\x00",
                     9)},
        {"modem backslash and quote", "5\\\"5", true, "5\\\"5"},
        {"emoji", "\xF0\x9F\x93\x9E", false, "\xF0\x9F\x93\x9E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Record record;
        if (c.fromModem) {
            record.DeviceText("value", "Value", c.value);
        } else {
            record.Text("value", "Value", c.value);
        }
        const std::string json = record.Json();
        const nlohmann::json parsed = ParsedJson(json + "\n");
        EXPECT_EQ(parsed.at("value").get<std::string>(), c.parsed);
        // Nothing a terminal or a line-based reader acts on stands raw in the JSON.
        for (const char raw : {'\x1B', '\x07', '\r', '\n', '\x7F', '\x00'})
            EXPECT_EQ(json.find(raw), std::string::npos) << int(raw);
        EXPECT_EQ(json.find("\xC2\x9B"), std::string::npos);
        EXPECT_EQ(json.find("\xE2\x80\xAE"), std::string::npos);
    }
    // UTF-8 stays as it is, for people reading the JSON and for grep.
    EXPECT_EQ(Record().Text("model", "Model", "B\xC3\xBCro").Json(), "{\"model\":\"B\xC3\xBCro\"}");
}

// The text people read: UTF-8 as it is, every control byte and every byte that is not UTF-8 as
// \xNN, in values, nested records and list summaries alike.
TEST(OutputRecordTest, TextShowsNoByteThatActsOnTheTerminal) {
    Record clock;
    clock.DeviceText("day", "Day", "0\x9B")
        .DeviceText("month", "Month",
                    "\x1B"
                    "c");
    Record flag;
    flag.DeviceText("value", "Value", "4A").Summary("Flag 0:  \x1B[31m");
    Record record;
    record.Text("model", "Model", "B\xC3\xBCro-Modem")
        .DeviceText("identity", "Identity", "\x1B]2;owned\x07 \xFC")
        .Nested("clock", "Clock", clock)
        .List("flags", "Flags", {flag});
    EXPECT_EQ(record.Text(),
              "Model:     B\xC3\xBCro-Modem\n"
              "Identity:  \\x1B]2;owned\\x07 \\xFC\n"
              "Clock:\n"
              "  Day:    0\\x9B\n"
              "  Month:  \\x1Bc\n"
              "Flags:\n"
              "  Flag 0:  \\x1B[31m\n");
}

}  // namespace
}  // namespace ctltest
