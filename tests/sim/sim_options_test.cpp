/*
 * Checks how the simulator's command line becomes a SimOptions: device settings, faults to inject,
 * and paths. Parsing returns run, help, version or error, and on an error also gives a one-line
 * reason. Most tests go through a helper that supplies the required link; those about the link
 * itself, or about help and version, call parseOptions directly. The last test holds the usage
 * text against a list of options.
 */
#include "sim/sim_options.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

// Puts a link in front of the arguments, since a run without one is refused and would hide the
// result a test is after. The vector is taken by value so that the caller's list stays as it was.
Parsed parse(std::vector<std::string> args, SimOptions& o, std::string& error) {
    args.insert(args.begin(), {"--link", "/tmp/x"});
    return parseOptions(args, o, error);
}

TEST(SimOptions, TakesEveryDeviceSwitch) {
    SimOptions o;
    std::string error;
    // --speed on its own would turn autobaud off, as the next test shows; the --autobaud given
    // later in this list turns it on again while the speed stays at 57600.
    ASSERT_EQ(parse({"--no-clock", "--speed", "57600", "--pots-number", "4711", "--no-line1",
                     "--no-line2", "--no-network", "--wrong-spid", "--cold-start", "--no-stdin",
                     "--autobaud", "--state", "/tmp/s", "--transcript", "/tmp/t"},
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

TEST(SimOptions, ASpeedFixesTheDeviceThereAndTheDefaultFollowsTheClient) {
    SimOptions o;
    std::string error;
    ASSERT_EQ(parse({}, o, error), Parsed::run) << error;
    EXPECT_TRUE(o.config.autobaud);
    // The same SimOptions is parsed into twice, so the second parse has to switch off the autobaud
    // that the first one left on.
    ASSERT_EQ(parse({"--speed=19200"}, o, error), Parsed::run) << error;
    EXPECT_FALSE(o.config.autobaud);
    EXPECT_EQ(o.config.speed, 19200u);
}

TEST(SimOptions, TakesValuesAfterAnEqualsSignOrAsTheNextWordAndAbbreviations) {
    SimOptions o;
    std::string error;
    // --fault=nul=2 is split at its first equals sign, which leaves "nul=2" as the value. --pots
    // and --cold are accepted because each is the beginning of just one option name.
    ASSERT_EQ(parseOptions({"--link=/tmp/y", "--transcript", "/tmp/t", "--fault=nul=2",
                            "--pots=4711", "--cold"},
                           o, error),
              Parsed::run)
        << error;
    EXPECT_EQ(o.link, "/tmp/y");
    EXPECT_EQ(o.transcriptPath, "/tmp/t");
    EXPECT_EQ(o.faults.nulBytes, 2u);
    EXPECT_EQ(o.config.potsNumber, "4711");
    EXPECT_TRUE(o.config.coldStart);
}

TEST(SimOptions, TakesEveryFault) {
    SimOptions o;
    std::string error;
    // Options may be repeated. Faults that make up a list, such as error= and the unsolicited
    // messages, are added to it, and the other faults fill fields of their own.
    ASSERT_EQ(parse({"--fault",
                     "silent",
                     "--fault",
                     "error=+IH",
                     "--fault",
                     "error=&V",
                     "--fault",
                     "garbage=5",
                     "--fault",
                     "nul=2",
                     "--fault",
                     "chunks=3:20",
                     "--fault",
                     "long",
                     "--fault",
                     "drop-after=4",
                     "--fault",
                     "delay=700",
                     "--fault",
                     "tail=2:15",
                     "--fault",
                     "burst=8",
                     "--fault",
                     "nul-inside",
                     "--fault",
                     "speed-noise=3",
                     "--fault",
                     "ring=2:40",
                     "--fault",
                     "no-carrier=5",
                     "--fault",
                     "banner=0:10",
                     "--fault",
                     "break=1",
                     "--fault",
                     "hang-up=2500",
                     "--fault",
                     "stall=!DE00B1:40:8000",
                     "--fault",
                     "late-line-end=200",
                     "--port-state",
                     "01 04 01 04 01",
                     "--port-state=04 02 00 04 01"},
                    o, error),
              Parsed::run)
        << error;
    EXPECT_EQ(o.faults.tailBytes, 2u);
    EXPECT_EQ(o.faults.tailDelayMs, 15u);
    EXPECT_EQ(o.faults.displayBurst, 8u);
    EXPECT_TRUE(o.faults.nulInside);
    EXPECT_EQ(o.faults.speedChangeNoise, 3u);
    // Has to stop the test on a mismatch, because the loop below indexes four entries.
    ASSERT_EQ(o.faults.unsolicited.size(), 4u);
    // The inner pair is the command count and the delay in milliseconds. The delay follows a colon
    // and is 0 when left out: ring=2:40 gives {2, 40} and no-carrier=5 gives {5, 0}. A count of 0,
    // as for the banner, is valid.
    const std::pair<Unsolicited::Kind, std::pair<std::uint32_t, std::uint32_t>> unsolicited[] = {
        {Unsolicited::Kind::ring, {2, 40}},
        {Unsolicited::Kind::noCarrier, {5, 0}},
        {Unsolicited::Kind::banner, {0, 10}},
        {Unsolicited::Kind::lineBreak, {1, 0}}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(o.faults.unsolicited[i].kind, unsolicited[i].first);
        EXPECT_EQ(o.faults.unsolicited[i].afterCommand, unsolicited[i].second.first);
        EXPECT_EQ(o.faults.unsolicited[i].delayMs, unsolicited[i].second.second);
    }
    EXPECT_EQ(o.faults.farEndHangUpMs, 2500u);
    // stall takes three parts, split at colons: the command, the number of bytes sent before the
    // pause, and its length. The "!" belongs to the command and is kept.
    EXPECT_EQ(o.faults.stallCommand, "!DE00B1");
    EXPECT_EQ(o.faults.stallAfterBytes, 40u);
    EXPECT_EQ(o.faults.stallMs, 8000u);
    EXPECT_EQ(o.faults.lateLineEndMs, 200u);
    // Both spellings, value as the next word and value after an equals sign, add to the same list,
    // in the order given.
    EXPECT_EQ(o.faults.portStates, (std::vector<std::string>{"01 04 01 04 01", "04 02 00 04 01"}));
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
    // Where a fault takes a size or a duration, zero is refused as well as text, since it would
    // ask for a fault that does nothing. Switches such as silent and --no-clock refuse a value,
    // stall needs all three parts with a command that is not empty, and a port state is five
    // groups separated by spaces.
    const std::vector<std::vector<std::string>> cases = {
        {"--speed", "9600"},
        {"--speed"},
        {"--pots-number", "12a"},
        {"--fault", "loud"},
        {"--fault", "garbage=0"},
        {"--fault", "chunks=0"},
        {"--fault", "chunks=4:x"},
        {"--fault", "error="},
        {"--fault", "silent=1"},
        {"--fault", "drop-after=-1"},
        {"--bogus"},
        {"--no-clock=1"},
        {"-x"},
        {"extra"},
        {"--fault", "tail=0"},
        {"--fault", "ring"},
        {"--fault", "ring=x"},
        {"--fault", "hang-up=0"},
        {"--fault", "nul-inside=1"},
        {"--fault", "stall=I14:3"},
        {"--fault", "late-line-end=0"},
        {"--fault", "stall=:3:100"},
        {"--fault", "stall=I14:3:0"},
        {"--fault", "stall=I14:x:100"},
        {"--port-state", "01 04 01 04"},
        {"--port-state", "01-04-01-04-01"},
        {"--n"},  // ambiguous: --no-clock, --no-line1, ...
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        // Built anew for each case, so nothing a refused command line may have set can carry over
        // to the next.
        SimOptions o;
        std::string error;
        EXPECT_EQ(parse(args, o, error), Parsed::error);
        // One line that names the fault and points at --help.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_TRUE(error.ends_with("; try 'veltrix-sim --help'")) << error;
        // Longer than the hint alone, so some reason must stand in front of it.
        EXPECT_GT(error.size(), std::string("; try 'veltrix-sim --help'").size());
    }
    SimOptions o;
    std::string error;
    // Calls parseOptions directly, because the helper would add the very link whose absence is
    // being tested.
    EXPECT_EQ(parseOptions({"--no-clock"}, o, error), Parsed::error);  // no --link
    EXPECT_NE(error.find("--link"), std::string::npos);
}

TEST(SimOptions, HelpAndVersionNeedNoLink) {
    // None of these has a link, so help and version must be settled before the check for one.
    // --vers works as an abbreviation because it fits --version alone.
    const struct {
        std::vector<std::string> args;
        Parsed want;
    } cases[] = {{{"--help"}, Parsed::help},
                 {{"-h"}, Parsed::help},
                 {{"--version"}, Parsed::version},
                 {{"-V"}, Parsed::version},
                 {{"--vers"}, Parsed::version}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        SimOptions o;
        std::string error;
        EXPECT_EQ(parseOptions(c.args, o, error), c.want);
        EXPECT_EQ(error, "");
    }
}

TEST(SimOptions, HelpListsEveryOption) {
    const std::string text = usage();
    // The list is kept by hand: a new option or fault is not covered until it is added here. The
    // search accepts a match anywhere in the text, so a short word such as "long" could also be
    // found inside a description.
    for (const char* option :
         {"--link",       "--state",    "--transcript",   "--speed",      "--pots-number",
          "--no-clock",   "--no-line1", "--no-line2",     "--no-network", "--wrong-spid",
          "--cold-start", "--no-stdin", "--autobaud",     "--fault",      "silent",
          "error=",       "garbage=",   "nul=",           "chunks=",      "long",
          "drop-after=",  "delay=",     "tail=",          "burst=",       "nul-inside",
          "speed-noise=", "ring=",      "no-carrier=",    "banner=",      "break=",
          "hang-up=",     "stall=",     "late-line-end=", "--port-state", "--help",
          "--version",    "Exit status"}) {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace sim
