// CtlTest: veltrix-ctl's commands run in process, in virtual time, against the simulated modem
// on port "VXCTL" (local time in UTC). The scripted user of the fixture fails the test for any
// message box: the program must show none.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sim/in_process_modem.h"
#include "tests/support/virtual_time_test.h"

namespace ctltest {

struct CtlResult {
    int status = -1;
    std::string out;
    std::string err;
};

class CtlTest : public vxtest::VirtualTimeTest {
protected:
    explicit CtlTest(sim::DeviceConfig config = {});

    // veltrix-ctl --port VXCTL with these arguments (options and command).
    CtlResult Ctl(const std::vector<std::string>& args);
    // veltrix-ctl with exactly these arguments, with stderr taken for a terminal or not.
    CtlResult CtlRaw(const std::vector<std::string>& args, bool errIsTerminal = false);
    // A moment of a command's run at which a signal comes.
    struct SignalMoment {
        const char* name;
        std::vector<std::string> args;  // after --port VXCTL
        std::uint32_t replyDelayMs;     // a slow modem keeps the opening waiting
        std::uint64_t signalAtMs;       // after the start
    };
    // Runs each command with SIGHUP, SIGTERM and SIGINT at its moment: the status is 128 + the
    // signal, the run ends within a second of it with the port closed, "ATE1" sent last and the
    // device's echo on; with --json, its last line is the record of an interrupted run.
    void ExpectEverySignalEnds(const std::vector<SignalMoment>& moments);
    // The command lines the device received since the previous call, without the continuation
    // CRs and the spaces that end memory displays.
    std::vector<std::string> CommandsSent();
    // Empties the device's transcript (a test of many runs would read it whole each time).
    void ForgetTranscript();

    // What a failure's record says: its kind, and its field and AT command ("" for null).
    struct WantedFailure {
        std::string kind;
        std::string field;
        std::string command;
    };
    // Runs exactly args once more with --json first, after a run without it gave plain: the
    // same status and stderr; standard output is JSON lines, the last one the failure's record
    // with want's kind, field and command, its message stderr's first line (without the prefix
    // and the pointer to --help) and its notes the lines after it. Every line is checked
    // against the schema when the test ends.
    struct FailureRun {
        nlohmann::ordered_json error;                 // the record's "error"
        std::vector<nlohmann::ordered_json> results;  // the lines before it
    };
    FailureRun FailureRecord(const std::vector<std::string>& args, const CtlResult& plain,
                             const WantedFailure& want);
    // The same for a run of Ctl (--port VXCTL first).
    FailureRun CtlFailure(const std::vector<std::string>& args, const CtlResult& plain,
                          const WantedFailure& want);

    void TearDown() override;

    sim::InProcessModem modem;

private:
    std::size_t linesTaken_ = 0;
    std::vector<std::string> jsonLines_;  // for the schema
};

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// The one JSON value on the one line of output (keys in their order); anything else, a second
// line or a syntax error (nlohmann's parser, strict UTF-8 included), fails the test by throwing.
nlohmann::ordered_json ParsedJson(const std::string& output);

}  // namespace ctltest
