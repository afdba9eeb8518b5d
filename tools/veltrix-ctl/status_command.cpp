// status: the Port Monitor's rows, once or followed at the page's period.
#include "diag/port_status.h"
#include "platform/sys/clock.h"
#include "platform/ui/end_request.h"
#include "tools/veltrix-ctl/ctl_command.h"
#include "tools/veltrix-ctl/ctl_session.h"
#include "tools/veltrix-ctl/exit_status.h"
#include "tools/veltrix-ctl/modem_reads.h"
#include "tools/veltrix-ctl/option_reader.h"

namespace vxctl {

namespace {

// The page polls on every tick of its half-second timer.
constexpr std::uint32_t kPollPeriodMs = 500;

const option kStatusOptions[] = {
    {"watch", no_argument, nullptr, 'w'},
    {nullptr, 0, nullptr, 0},
};

// The page's period between two polls, in slices so that a request to end is taken at once.
void WaitForNextPoll() {
    constexpr std::uint32_t kSliceMs = 100;
    for (std::uint32_t waited = 0; waited < kPollPeriodMs; waited += kSliceMs) {
        ui::throwIfEndRequested();
        plat::clock().sleepMs(kSliceMs);
    }
    ui::throwIfEndRequested();
}

std::string Shown(const PortStateRow& row) { return row.text + (row.up ? " (up)" : " (down)"); }

Record RowRecord(const PortStateRow& row) {
    Record record;
    record.Text("text", "Text", row.text).Flag("up", "Up", row.up, "up", "down");
    return record;
}

Record LineRecord(const LineState& line) {
    Record record;
    record.Nested("layer2", "Layer 2", RowRecord(line.layer2), Shown(line.layer2))
        .Nested("layer3", "Layer 3", RowRecord(line.layer3), Shown(line.layer3))
        .Flag("done", "Done", line.done, "yes", "no");
    return record;
}

Record StatusRecord(const CommandRun& run, const PortStatus& status) {
    Record record = run.Start();
    record.Nested("layer1", "Layer 1", RowRecord(status.layer1), Shown(status.layer1))
        .Nested("line1", "Line 1", LineRecord(status.line1))
        .Nested("line2", "Line 2", LineRecord(status.line2));
    return record;
}

}  // namespace

int RunStatus(CommandRun& run) {
    bool watch = false;
    if (const int status = run.ReadArguments("", kStatusOptions, SetFlag(watch));
        status != EXIT_DONE)
        return status;
    CtlSession session(run.failures);
    if (const int status = session.Open(run.target.port); status != EXIT_DONE) return status;
    // What the page reads at each query: the switch type of the record, the lines the modem has.
    IsdnSettings record;
    SessionFlags flags;
    if (!ReadSettingsAndFlags(record, flags)) return session.Fail();
    const PortStatusInputs inputs{record.switchBit(), record.pointToPoint, flags.noPrimaryLine,
                                  flags.noSecondaryLine};
    std::optional<PortStatus> shown;
    for (;;) {
        PortStatus status;
        if (!QueryPortStatus(inputs, status)) return session.Fail();
        if (status != shown) {
            // People see one block per change, a blank line between them.
            if (shown && !run.json) run.env.out << "\n";
            run.Print(StatusRecord(run, status));
            shown = status;
        }
        // Nobody reads on (a closed pipe): the failed write is the program's result.
        if (!watch || !run.env.out || (status.line1.done && status.line2.done)) break;
        WaitForNextPoll();
    }
    session.CloseCancelled();
    return EXIT_DONE;
}

}  // namespace vxctl
