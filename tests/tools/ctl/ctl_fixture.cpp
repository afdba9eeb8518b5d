/*
 * Runs the command-line program inside the test process against a simulated modem on a virtual
 * clock, and compares what a run leaves behind: status, both outputs and the commands the modem
 * received. Ctl and CtlFailure put the port in front of the arguments and pass them to CtlRaw and
 * FailureRecord, the latter repeating a failed run with --json. FailureRecord and
 * ExpectEverySignalEnds collect output lines in jsonLines_, which TearDown gives to an outside
 * schema check. CommandsSent remembers its place in the transcript, so the order of calls decides
 * what each one returns.
 */
#include "tests/tools/ctl/ctl_fixture.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/sys/text.h"
#include "platform/ui/end_request.h"
#include "tests/support/temp_dir.h"
#include "tools/veltrix-ctl/ctl_program.h"

namespace ctltest {

CtlTest::CtlTest(sim::DeviceConfig config) : modem(clock, std::move(config)) {
    // Local time is fixed to UTC so that expected times such as 14:05 hold on any machine; tzset
    // makes the C library take up the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    modem.attach("VXCTL");
}

CtlResult CtlTest::CtlRaw(const std::vector<std::string>& args, bool errIsTerminal) {
    std::ostringstream out;
    std::ostringstream err;
    vxctl::CtlEnvironment env{out, err, errIsTerminal};
    CtlResult result;
    result.status = vxctl::RunCtl(args, env);
    result.out = out.str();
    result.err = err.str();
    return result;
}

CtlResult CtlTest::Ctl(const std::vector<std::string>& args) {
    // The port goes before the command: Ctl({"clock"}) runs as --port VXCTL clock.
    std::vector<std::string> all{"--port", "VXCTL"};
    all.insert(all.end(), args.begin(), args.end());
    return CtlRaw(all);
}

void CtlTest::ExpectEverySignalEnds(const std::vector<SignalMoment>& moments) {
    for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
        for (const SignalMoment& m : moments) {
            SCOPED_TRACE(std::string(m.name) + ", signal " + std::to_string(signal));
            modem.faults().replyDelayMs = m.replyDelayMs;
            const std::uint64_t at = clock.monotonicMs() + m.signalAtMs;
            // The request fires from the virtual clock while the command waits, and no real signal
            // reaches the test process. The number is captured by value because the callback runs
            // later.
            clock.schedule(at, [signal] { ui::requestEnd(signal); });
            // For a script, the failure's record names the signal.
            std::vector<std::string> args{"--json", "--port", "VXCTL"};
            args.insert(args.end(), m.args.begin(), m.args.end());
            const CtlResult r = CtlRaw(args);
            // A request left standing would end the next run as soon as it started.
            ui::clearEndRequest();
            // The shell's convention: SIGHUP gives 129, SIGINT 130 and SIGTERM 143.
            EXPECT_EQ(r.status, 128 + signal) << r.err;
            const std::vector<std::string> out = Lines(r.out);
            ASSERT_FALSE(out.empty());
            jsonLines_.insert(jsonLines_.end(), out.begin(), out.end());
            // A watch may have printed records before the signal, so the error is looked for in
            // the last line only.
            const nlohmann::ordered_json error =
                nlohmann::ordered_json::parse(out.back()).at("error");
            EXPECT_EQ(error.at("kind"), "interrupted");
            // sigabbrev_np gives the name without its prefix, INT for SIGINT, so SIG is added.
            EXPECT_EQ(error.at("message"), std::string("ended by SIG") + sigabbrev_np(signal));
            // This has to be measured before the clock is moved on by 40 seconds below.
            EXPECT_LE(clock.monotonicMs(), at + 1000);
            EXPECT_FALSE(modem.isOpen());
            EXPECT_TRUE(modem.device().activeProfile().echo);
            const std::vector<std::string> sent = CommandsSent();
            ASSERT_FALSE(sent.empty());
            EXPECT_EQ(sent.back(), "ATE1");
            // What the modem still had to say comes while no program has the port; the line
            // keeps it for the next opening, which drops it.
            modem.faults().replyDelayMs = 0;
            clock.advanceTo(clock.monotonicMs() + 40000);
        }
    }
}

std::vector<std::string> CtlTest::CommandsSent() {
    const std::vector<std::string> all = modem.transcript().receivedLines();
    std::vector<std::string> lines;
    for (std::size_t i = linesTaken_; i < all.size(); ++i) {
        std::string line = all[i];
        if (line.starts_with(' ')) line.erase(0, 1);
        if (!line.empty()) lines.push_back(line);
    }
    // The position counts raw transcript lines, including the empty ones left out of the result;
    // counting returned lines would give some of them twice.
    linesTaken_ = all.size();
    return lines;
}

void CtlTest::ForgetTranscript() {
    modem.transcript().clear();
    // The position belongs to the old transcript. Kept after the clearing, it would hide as many
    // new lines as had been taken before.
    linesTaken_ = 0;
}

namespace {

// A text of a record as stderr shows it: a C1 control in JSON came from a byte that was no UTF-8
// (read as Latin-1), which stderr shows escaped as that byte.
std::string ShownOnStderr(const std::string& text) {
    std::string bytes;
    plat::forEachCodePoint(text, [&bytes](std::uint32_t cp, std::string_view utf8, bool) {
        // U+009B, for example, is C2 9B in the JSON text and becomes the single byte 9B again,
        // which terminalSafe can then escape as stderr does.
        if (cp >= 0x80 && cp < 0xA0) {
            bytes += static_cast<char>(cp);
        } else {
            bytes += utf8;
        }
    });
    return plat::terminalSafe(bytes);
}

}  // namespace

CtlTest::FailureRun CtlTest::FailureRecord(const std::vector<std::string>& args,
                                           const CtlResult& plain, const WantedFailure& want) {
    std::vector<std::string> withJson{"--json"};
    withJson.insert(withJson.end(), args.begin(), args.end());
    // The command really runs a second time, so whatever made the plain run fail must still be in
    // place.
    const CtlResult json = CtlRaw(withJson);
    EXPECT_NE(plain.status, 0);
    EXPECT_EQ(json.status, plain.status);
    EXPECT_EQ(json.err, plain.err);
    const std::vector<std::string> out = Lines(json.out);
    if (out.empty()) {
        ADD_FAILURE() << "no failure record";
        return {};
    }
    jsonLines_.insert(jsonLines_.end(), out.begin(), out.end());
    FailureRun run;
    // All lines but the last are results: of three lines, 0 and 1 go to results and 2 holds the
    // error.
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
        run.results.push_back(nlohmann::ordered_json::parse(out[i]));
    run.error = nlohmann::ordered_json::parse(out.back()).at("error");
    const nlohmann::ordered_json& error = run.error;
    EXPECT_EQ(error.at("kind"), want.kind) << out.back();
    const auto textOrNull = [](const std::string& text) {
        return text.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(text);
    };
    EXPECT_EQ(error.at("field"), textOrNull(want.field)) << out.back();
    EXPECT_EQ(error.at("command"), textOrNull(want.command)) << out.back();
    const std::vector<std::string> err = Lines(json.err);
    if (err.empty()) {
        // Only a signal ends a run without a word.
        EXPECT_EQ(want.kind, "interrupted");
        return run;
    }
    const std::string suffix = want.kind == "usage" ? "; try 'veltrix-ctl --help'" : "";
    EXPECT_TRUE(err.front().starts_with("veltrix-ctl: ")) << err.front();
    // Only the end is compared, because stderr puts the program's name, and often the command's,
    // before the message.
    EXPECT_TRUE(
        err.front().ends_with(ShownOnStderr(error.at("message").get<std::string>()) + suffix))
        << err.front() << "\n"
        << out.back();
    const std::vector<std::string> notes(err.begin() + 1, err.end());
    EXPECT_EQ(error.at("notes").size(), notes.size()) << out.back();
    // The shorter length bounds the loop, so a wrong number of notes is reported above without
    // reading past either list.
    for (std::size_t i = 0; i < std::min(notes.size(), error.at("notes").size()); ++i) {
        EXPECT_TRUE(notes[i].ends_with(ShownOnStderr(error.at("notes")[i].get<std::string>())))
            << notes[i];
    }
    return run;
}

CtlTest::FailureRun CtlTest::CtlFailure(const std::vector<std::string>& args,
                                        const CtlResult& plain, const WantedFailure& want) {
    std::vector<std::string> all{"--port", "VXCTL"};
    all.insert(all.end(), args.begin(), args.end());
    return FailureRecord(all, plain, want);
}

// Every JSON line the test saw fits the schema of the documentation.
void CtlTest::TearDown() {
    if (!jsonLines_.empty()) {
        const vxtest::TempDir dir;
        const std::string file = dir.path() + "/results.json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the checker opens it.
        std::ofstream(file) << [this] {
            std::string text;
            for (const std::string& line : jsonLines_) text += line + "\n";
            return text;
        }();
        const std::string check = std::string("/usr/bin/python3 ") + VX_SCHEMA_CHECK + " " +
                                  VX_CTL_SCHEMA + " " + file + " 2>&1";
        std::string said;
        FILE* run = ::popen(check.c_str(), "r");
        ASSERT_NE(run, nullptr);
        // The output is read to its end before pclose, so the checker cannot block on a full pipe,
        // and its words are there to explain a failure.
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, run) != nullptr) said += buffer;
        EXPECT_EQ(::pclose(run), 0) << said;
    }
    VirtualTimeTest::TearDown();
}

// A final line end adds no empty entry: "a\nb\n" gives two lines and an empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

nlohmann::ordered_json ParsedJson(const std::string& output) {
    // The only line end must be the last character, so two records or a cut-off one throw, which
    // fails the test.
    if (!output.ends_with("\n") || output.find('\n') != output.size() - 1)
        throw std::runtime_error("not one line: " + output);
    return nlohmann::ordered_json::parse(output);
}

}  // namespace ctltest
