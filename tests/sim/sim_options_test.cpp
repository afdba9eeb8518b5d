#include "sim/sim_options.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

Parsed parse(std::vector<std::string> args, SimOptions& o, std::string& error) {
    args.insert(args.begin(), {"--link", "/tmp/x"});
    return parseOptions(args, o, error);
}

TEST(SimOptions, TakesEveryDeviceSwitch) {
    SimOptions o;
    std::string error;
    ASSERT_EQ(parse({"--no-clock", "--speed", "57600", "--pots-number", "4711", "--no-line1", "--no-line2",
                     "--no-network", "--wrong-spid", "--cold-start", "--no-stdin", "--autobaud", "--state", "/tmp/s",
                     "--transcript", "/tmp/t"},
                    o, error),
              Parsed::run)
        << error;
    EXPECT_EQ(o.link, "/tmp/x");
    EXPECT_FALSE(o.config.hasClock);
    EXPECT_EQ(o.config.speed, 57600u);
    EXPECT_EQ(o.config.potsNumber, "4711");
    EXPECT_EQ(o.config.linePresent, (std::array<bool, 2>{false, false}));
    EXPECT_FALSE(o.config.network);
    EXPECT_TRUE(o.config.wrongSpid);
    EXPECT_TRUE(o.config.coldStart);
    EXPECT_TRUE(o.config.autobaud);
    EXPECT_FALSE(o.watchStdin);
    EXPECT_EQ(o.config.stateFile, "/tmp/s");
    EXPECT_EQ(o.transcriptPath, "/tmp/t");
}

TEST(SimOptions, TakesEveryFault) {
    SimOptions o;
    std::string error;
    ASSERT_EQ(parse({"--fault", "silent", "--fault", "error=+IH", "--fault", "error=&V", "--fault", "garbage=5",
                     "--fault", "nul=2", "--fault", "chunks=3:20", "--fault", "long", "--fault", "drop-after=4",
                     "--fault", "delay=700"},
                    o, error),
              Parsed::run)
        << error;
    EXPECT_TRUE(o.faults.silent);
    EXPECT_EQ(o.faults.errorCommands, (std::vector<std::string>{"+IH", "&V"}));
    EXPECT_EQ(o.faults.garbageBytes, 5u);
    EXPECT_EQ(o.faults.nulBytes, 2u);
    EXPECT_EQ(o.faults.chunkSize, 3u);
    EXPECT_EQ(o.faults.chunkGapMs, 20u);
    EXPECT_TRUE(o.faults.longReply);
    EXPECT_EQ(o.faults.dropAfterCommands, 4u);
    EXPECT_EQ(o.faults.replyDelayMs, 700u);
}

TEST(SimOptions, RefusesWhatItDoesNotKnowWithAReason) {
    const std::vector<std::vector<std::string>> cases = {
        {"--speed", "9600"},         {"--speed"},          {"--pots-number", "12a"}, {"--fault", "loud"},
        {"--fault", "garbage=0"},    {"--fault", "chunks=0"}, {"--fault", "chunks=4:x"}, {"--fault", "error="},
        {"--fault", "silent=1"},     {"--fault", "drop-after=-1"}, {"--bogus"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        SimOptions o;
        std::string error;
        EXPECT_EQ(parse(args, o, error), Parsed::error);
        EXPECT_FALSE(error.empty());
    }
    SimOptions o;
    std::string error;
    EXPECT_EQ(parseOptions({"--no-clock"}, o, error), Parsed::error);  // no --link
    EXPECT_NE(error.find("--link"), std::string::npos);
    EXPECT_EQ(parseOptions({"--help"}, o, error), Parsed::help);
}

TEST(SimOptions, HelpListsEveryOption) {
    const std::string text = usage();
    for (const char* option : {"--link", "--state", "--transcript", "--speed", "--pots-number", "--no-clock",
                               "--no-line1", "--no-line2", "--no-network", "--wrong-spid", "--cold-start",
                               "--no-stdin", "--autobaud", "--fault", "silent", "error=", "garbage=", "nul=", "chunks=", "long",
                               "drop-after=", "delay="}) {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace sim
