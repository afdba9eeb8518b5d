// What a person gives veltrix-ctl that would reach the modem inside a command (set's numbers
// and SPIDs, the test call's number): refused when the modem could read any of it as a command,
// with the option named, before the port is opened.
#include <gtest/gtest.h>

#include "tests/tools/ctl/ctl_fixture.h"

namespace ctltest {
namespace {

using Lines_ = std::vector<std::string>;

TEST_F(CtlTest, NoTextWithAControlCharacterOrASeparatorReachesTheModem) {
    const struct {
        const char* text;
        const char* fault;
    } texts[] = {
        {"5551236\rAT&F&W", "takes no control characters"},
        {"5551236\nAT&F&W", "takes no control characters"},
        {"555\x01"
         "1236",
         "takes no control characters"},
        {"555\x1b[0m", "takes no control characters"},
        {"5551236\x7f", "takes no control characters"},
        {"5551236;&F&W", "takes no ';': the modem reads what follows it as a command"},
        {"555\xc2\x85"
         "1236",
         "takes ASCII characters only"},
        {"555\x8d"
         "1236",
         "takes ASCII characters only"},
    };
    // Each place a text goes: the words before it and the name the refusal gives it.
    const struct {
        Lines_ before;
        const char* name;
        const char* field;  // in the failure record
    } places[] = {
        {{"set", "--number1"}, "--number1", "number1"}, {{"set", "--spid1"}, "--spid1", "spid1"},
        {{"set", "--number2"}, "--number2", "number2"}, {{"set", "--spid2"}, "--spid2", "spid2"},
        {{"test-call"}, "the number", "number"},
    };
    const sim::Profile stored = modem.device().storedProfile();
    for (const auto& place : places) {
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(place.name) + " " + t.fault);
            Lines_ args = place.before;
            args.push_back(t.text);
            const CtlResult r = Ctl(args);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, "veltrix-ctl: " + place.before.front() + ": " + place.name + " " +
                                 t.fault + "; try 'veltrix-ctl --help'\n");
            EXPECT_EQ(r.out, "");
            // Clients (the web console, the collection) find the option by the record's field.
            CtlFailure(args, r, {"usage", place.field, ""});
        }
    }
    EXPECT_EQ(CommandsSent(), Lines_{});
    EXPECT_EQ(modem.device().storedProfile(), stored);
    // What people type in numbers still goes, as typed.
    ASSERT_EQ(Ctl({"set", "--number1", "(555) 123-4,#*+"}).status, 0);
    EXPECT_EQ(modem.device().storedProfile().numbers[0], "(555) 123-4,#*+");
}

}  // namespace
}  // namespace ctltest
