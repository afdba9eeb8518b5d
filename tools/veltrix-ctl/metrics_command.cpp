// metrics: the lines of every installed modem, or of the one named, in Prometheus' text
// exposition format, for the node exporter's textfile collector. Each modem's port is opened for
// its readings only, one modem after the other; a port another program holds is not waited for.
// The exposition is printed whole at the end, a modem that could not be read included (with the
// failure's kind), so that the collector always has a whole file to publish.
#include <charconv>

#include "config/modem_clock.h"
#include "link/at_exchange.h"
#include "platform/sys/clock.h"
#include "platform/ui/end_request.h"
#include "res/string_table.h"
#include "tools/veltrix-ctl/clock_step.h"
#include "tools/veltrix-ctl/ctl_command.h"
#include "tools/veltrix-ctl/ctl_session.h"
#include "tools/veltrix-ctl/exit_status.h"
#include "tools/veltrix-ctl/modem_metrics.h"
#include "tools/veltrix-ctl/modem_reads.h"

namespace vxctl {

namespace {

constexpr int kMaxReplyTimeout = 60;

const option kMetricsOptions[] = {
    {"reply-timeout", required_argument, nullptr, 't'},
    {nullptr, 0, nullptr, 0},
};

std::string ReadReplyTimeout(const std::string& value, std::uint8_t& seconds) {
    int parsed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (error != std::errc() || end != value.data() + value.size() || parsed < 1 ||
        parsed > kMaxReplyTimeout)
        return "--reply-timeout takes whole seconds from 1 to " + std::to_string(kMaxReplyTimeout);
    seconds = static_cast<std::uint8_t>(parsed);
    return {};
}

// The readings of show and status in one session: the settings, the clock, the flags, the port's
// state; "ATE1" at the end.
int Read(CtlSession& session, const std::string& port, std::uint8_t replyTimeout,
         ModemReading& reading) {
    if (const int status = session.Open(port, replyTimeout); status != EXIT_DONE) return status;
    std::string reply;
    // The clock probe, as the session makes it: a modem without the clock simply has none.
    const bool hasClock = Exchange("AT+IH?", reply);
    session.Forget();
    IsdnSettings record;
    ModemClockReading clock;
    SessionFlags flags;
    if (!ReadSettings(record) || (hasClock && !ReadModemClock(clock, false)) || !ReadFlags(flags) ||
        !QueryPortCodes(reading.codes)) {
        return session.Fail();
    }
    session.CloseCancelled();
    reading.switchCode = SwitchTypeCode(record);
    reading.switchName = SwitchTypeName(record);
    reading.linkDiagnostics = flags.linkDiagnostics;
    if (hasClock)
        reading.clockInStep = ClockInStep(clock, plat::localTime(plat::clock().epochSeconds()));
    reading.linePresent = {!flags.noPrimaryLine, !flags.noSecondaryLine};
    reading.status = DecodePortCodes(reading.codes, {record.switchBit(), record.pointToPoint,
                                                     flags.noPrimaryLine, flags.noSecondaryLine});
    return EXIT_DONE;
}

// A modem that was not read for that reason, as of now.
ModemReading NotRead(ModemTarget target, FailureKind kind) {
    ModemReading reading;
    reading.target = std::move(target);
    reading.time = plat::clock().epochSeconds();
    reading.failure = KindName(kind);
    return reading;
}

}  // namespace

int RunMetrics(CommandRun& run) {
    std::uint8_t replyTimeout = NORMAL_REPLY_TIMEOUT;
    int status =
        run.ReadArguments("", kMetricsOptions, [&replyTimeout](int, const std::string& value) {
            return ReadReplyTimeout(value, replyTimeout);
        });
    // A JSON client gets the failure's record, never an exposition.
    if (run.json)
        return status != EXIT_DONE
                   ? status
                   : run.Usage("prints the text exposition format, not JSON", "json");
    std::vector<ModemTarget> targets;
    std::vector<ModemReading> readings;
    if (status != EXIT_DONE) {
        // A modem named but not installed is a reading too; a wrong command line is not.
        const std::optional<Failure>& failure = run.failures.first();
        if (!failure || failure->kind == FailureKind::Usage) return status;
        readings.push_back(NotRead({run.modem, run.port}, failure->kind));
    } else if (run.target.port.empty()) {
        for (const InstalledModem& m : InstalledModems()) targets.push_back({m.model, m.port});
        if (targets.empty()) {
            status =
                run.failures.Fail(Failure(FailureKind::NoModem, OneLine(StringText(IDS_NO_MODEM))));
            readings.push_back(NotRead({}, FailureKind::NoModem));
        }
    } else {
        targets.push_back(run.target);
    }
    std::optional<int> signal;
    for (const ModemTarget& target : targets) {
        ModemReading reading;
        reading.target = target;
        FailureReport report(run.env.err);
        report.SetCommand(run.name);
        int read = EXIT_DONE;
        try {
            CtlSession session(report);
            read = Read(session, target.port, replyTimeout, reading);
        } catch (const ui::EndRequested& end) {
            // The session closed on the way here; the modems not read yet are left out.
            signal = end.signal;
            report.Interrupted(end.signal);
        }
        reading.time = plat::clock().epochSeconds();
        if (report.first()) reading.failure = KindName(report.first()->kind);
        if (status == EXIT_DONE) status = read;
        readings.push_back(std::move(reading));
        if (signal) break;
    }
    Exposition exposition;
    for (const ModemReading& reading : readings) AddModemMetrics(exposition, reading);
    run.env.out << exposition.Text() << std::flush;
    return signal ? run.failures.Interrupted(*signal) : status;
}

}  // namespace vxctl
