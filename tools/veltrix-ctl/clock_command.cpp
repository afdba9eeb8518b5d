// clock: the modem's clock, read as the session reads it and set as the Date and Time page sets
// it.
#include "config/modem_clock.h"
#include "link/at_exchange.h"
#include "platform/sys/clock.h"
#include "tools/veltrix-ctl/clock_step.h"
#include "tools/veltrix-ctl/ctl_command.h"
#include "tools/veltrix-ctl/ctl_session.h"
#include "tools/veltrix-ctl/exit_status.h"
#include "tools/veltrix-ctl/modem_reads.h"
#include "tools/veltrix-ctl/option_reader.h"

namespace vxctl {

namespace {

const option kClockOptions[] = {
    {"set", no_argument, nullptr, 's'},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

// --set is followed by a read in the same run, so the record shows what the modem reports
// afterwards, not the time sent to it.
int RunClock(CommandRun& run) {
    bool set = false;
    if (const int status = run.ReadArguments("", kClockOptions, SetFlag(set)); status != EXIT_DONE)
        return status;

    CtlSession session(run.failures);
    if (const int status = session.Open(run.target.port); status != EXIT_DONE) return status;
    std::string reply;
    // This probe comes before any setting. The kind is forced to NoClock, since an answer of
    // "ERROR" would otherwise be reported as RefusedByModem. Fail runs before the close and the
    // note, so the failure's line comes first.
    if (!Exchange("AT+IH?", reply)) {
        const int status = session.Fail(FailureKind::NoClock);
        session.CloseCancelled();
        session.Note("the modem has no clock");
        return status;
    }
    ModemClockReading clock;
    // Order matters: a SetModemClock result of 0 counts as failure and skips the read. Without
    // --set the left side is false and only the read decides.
    if ((set && SetModemClock() == 0) || !ReadModemClock(clock, false)) return session.Fail();
    session.CloseCancelled();
    Record result = run.Start();
    result.Flag("set", "Set", set, "from the local time", "no");
    result.Nested("clock", "Clock", ClockRecord(clock));
    result.Flag("inStep", "In step",
                ClockInStep(clock, plat::localTime(plat::clock().epochSeconds())), "yes", "no");
    run.Print(result);
    return EXIT_DONE;
}

}  // namespace vxctl
