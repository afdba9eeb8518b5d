// Benchmarks of the modem link over real pseudo-terminals:
// - one "AT" exchange against a device without a line-time model (bench::EchoModem): ours, a
//   minimal C exchange (the floor) and Debian's chat on the same device, with the CPU of the
//   processes they start counted;
// - the CPU an exchange uses while the modem stays silent, against a spinning loop's and chat's;
// - the spacing of 95 continuation characters, as they arrive at the far end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/echo_modem.h"
#include "bench/pty_peer.h"
#include "link/at_exchange.h"
#include "link/link_error.h"
#include "link/modem_link.h"
#include "platform/sys/clock.h"
#include "platform/sys/inprocess_port.h"
#include "platform/ui/messages.h"
#include "tests/support/ui/scripted_user.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

double Seconds(SteadyClock::duration d) { return std::chrono::duration<double>(d).count(); }

// The CPU of this process and of the children it has waited for.
double CpuSeconds() {
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return seconds(self.ru_utime) + seconds(self.ru_stime) + seconds(children.ru_utime) +
           seconds(children.ru_stime);
}

// Reports the CPU per exchange, children included, since cpu0.
void ReportCpu(benchmark::State& state, double cpu0) {
    state.counters["cpu_us"] =
        benchmark::Counter(1e6 * (CpuSeconds() - cpu0), benchmark::Counter::kAvgIterations);
}

// A user who closes every message box at once, so that a failed exchange cannot hang the run.
ui::ScriptedUser::Options QuietUser() {
    ui::ScriptedUser::Options options;
    options.realTimeoutMs = 10000;
    return options;
}

// The floor: what any program must do for one exchange. It writes the command, then polls and
// reads until the reply holds "OK".
bool MinimalExchange(int fd) {
    static constexpr char kCommand[] = "AT\r\n";
    if (write(fd, kCommand, sizeof kCommand - 1) != static_cast<ssize_t>(sizeof kCommand - 1))
        return false;
    char reply[256];
    std::size_t got = 0;
    while (got + 1 < sizeof reply) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) return false;
        const ssize_t n = read(fd, reply + got, sizeof reply - 1 - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
        reply[got] = '\0';
        if (std::strstr(reply, "OK") != nullptr) return true;
    }
    return false;
}

void BM_AtRoundTripMinimal(benchmark::State& state) {
    bench::EchoModem modem;
    const int fd = modem.ok() ? open(modem.path().c_str(), O_RDWR | O_NOCTTY) : -1;
    termios t{};
    if (fd < 0 || tcgetattr(fd, &t) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    cfmakeraw(&t);
    cfsetspeed(&t, B115200);
    tcsetattr(fd, TCSANOW, &t);
    const double cpu0 = CpuSeconds();
    for (auto _ : state) {
        if (!MinimalExchange(fd)) {
            state.SkipWithError("no OK");
            break;
        }
    }
    ReportCpu(state, cpu0);
    close(fd);
}
BENCHMARK(BM_AtRoundTripMinimal)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_AtRoundTripOurs(benchmark::State& state) {
    bench::EchoModem modem;
    ui::ScriptedUser user(QuietUser());
    if (!modem.ok() || CreateLink().OpenPort(modem.path()) != 0) {
        state.SkipWithError("the device could not be opened");
        return;
    }
    std::string reply;
    const double cpu0 = CpuSeconds();
    for (auto _ : state) {
        if (SendAtCommand("AT", "OK", reply, 0, false) != 1) {
            state.SkipWithError("no OK");
            break;
        }
    }
    ReportCpu(state, cpu0);
    CloseSession();
}
BENCHMARK(BM_AtRoundTripOurs)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// Runs chat with the device on its standard input and output and the script's arguments;
// true when it ended with status 0.
bool RunChat(int fd, const std::vector<const char*>& script) {
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fd, STDIN_FILENO);
        dup2(fd, STDOUT_FILENO);
        std::vector<const char*> argv{"chat"};
        argv.insert(argv.end(), script.begin(), script.end());
        argv.push_back(nullptr);
        execv("/usr/sbin/chat", const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// chat sends "AT" and waits for "OK"; a process per exchange, as a script would run it.
void BM_AtRoundTripChat(benchmark::State& state) {
    bench::EchoModem modem;
    const int fd = modem.ok() ? open(modem.path().c_str(), O_RDWR | O_NOCTTY) : -1;
    if (fd < 0) {
        state.SkipWithError("the device could not be opened");
        return;
    }
    const double cpu0 = CpuSeconds();
    for (auto _ : state) {
        if (!RunChat(fd, {"-t", "5", "", "AT", "OK"})) {
            state.SkipWithError("chat did not see OK");
            break;
        }
    }
    ReportCpu(state, cpu0);
    close(fd);
}
BENCHMARK(BM_AtRoundTripChat)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// CPU share of a loop that polls the clock without waiting: the reference for the silent wait.
double SpinningCpuShare(double seconds) {
    const double cpu0 = CpuSeconds();
    const auto t0 = SteadyClock::now();
    std::int64_t sink = 0;
    while (Seconds(SteadyClock::now() - t0) < seconds) {
        sink += plat::clock().epochSeconds();
    }
    benchmark::DoNotOptimize(sink);
    return (CpuSeconds() - cpu0) / Seconds(SteadyClock::now() - t0);
}

// One exchange at 19200 bit/s (so no fall-back) to a far end that never answers: it waits
// replyTimeout 4, that is between 4 and 5 seconds, then shows IDS_NO_RESPONSE.
void BM_SilentWaitCpu(benchmark::State& state) {
    bench::PtyPeer peer;
    ui::ScriptedUser user(QuietUser());
    ModemLink& link = CreateLink();
    link.baudRate = 19200;
    link.paceDelay = 30;
    link.replyTimeout = 4;
    if (!peer.ok() || link.OpenPort(peer.path()) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    const double spinShare = SpinningCpuShare(1.0);
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        user.onMessageBox([](ui::DialogView& box) { box.click(IDOK); });
        std::string reply;
        const double cpu0 = CpuSeconds();
        const auto t0 = SteadyClock::now();
        benchmark::DoNotOptimize(SendAtCommand("AT", "OK", reply, 0, false));
        wall += Seconds(SteadyClock::now() - t0);
        cpu += CpuSeconds() - cpu0;
    }
    CloseSession();
    state.counters["wait_s"] = wall / static_cast<double>(state.iterations());
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
    state.counters["cpu_share_pct"] = 100.0 * cpu / wall;
    state.counters["vs_spinning_pct"] = 100.0 * (cpu / wall) / spinShare;
}
BENCHMARK(BM_SilentWaitCpu)->Unit(benchmark::kSecond)->Iterations(2);

// chat waiting 4 seconds for an "OK" that never comes, on the same kind of silent line.
void BM_SilentWaitCpuChat(benchmark::State& state) {
    bench::PtyPeer peer;
    const int fd = peer.ok() ? open(peer.path().c_str(), O_RDWR | O_NOCTTY) : -1;
    if (fd < 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpu0 = CpuSeconds();
        const auto t0 = SteadyClock::now();
        benchmark::DoNotOptimize(RunChat(fd, {"-t", "4", "", "AT", "OK"}));
        wall += Seconds(SteadyClock::now() - t0);
        cpu += CpuSeconds() - cpu0;
    }
    close(fd);
    state.counters["wait_s"] = wall / static_cast<double>(state.iterations());
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
    state.counters["cpu_share_pct"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_SilentWaitCpuChat)->Unit(benchmark::kSecond)->Iterations(2);

constexpr std::uint32_t kContinuations = 95;
const std::string kDisplayCommand = "AT!9A00";

// Mean, 99th percentile and worst distance of the gaps from the pacing delay, in milliseconds.
void ReportSpacing(benchmark::State& state, std::vector<double> errorsMs) {
    if (errorsMs.empty()) return;
    std::sort(errorsMs.begin(), errorsMs.end());
    double sum = 0;
    for (const double e : errorsMs) sum += e;
    state.counters["mean_error_ms"] = sum / static_cast<double>(errorsMs.size());
    state.counters["p99_error_ms"] = errorsMs[errorsMs.size() * 99 / 100];
    state.counters["worst_error_ms"] = errorsMs.back();
}

void AddGapErrors(const std::vector<SteadyClock::time_point>& times, double paceMs,
                  std::vector<double>& errorsMs) {
    for (std::size_t i = 1; i < times.size(); ++i) {
        errorsMs.push_back(std::abs(1000.0 * Seconds(times[i] - times[i - 1]) - paceMs));
    }
}

// 95 continuation CRs and the closing space at 5 ms, as the far end of a pseudo-terminal sees
// them (its reading thread's scheduling included).
void BM_ContinuationSpacingPty(benchmark::State& state) {
    bench::PtyPeer peer;
    ModemLink& link = CreateLink();
    if (!peer.ok() || link.OpenPort(peer.path()) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::vector<double> errorsMs;
    std::size_t merged = 0;
    for (auto _ : state) {
        std::vector<bench::PtyPeer::Arrival> arrivals;
        std::thread reader([&] {
            arrivals = peer.receive(kDisplayCommand.size() + 2 + kContinuations + 1, 1000);
        });
        const plat::Error error = link.WriteCommand(kDisplayCommand, kContinuations);
        reader.join();
        if (error != 0) {
            state.SkipWithError("write failed");
            break;
        }
        // Characters read together (the reader was late) have no gap of their own: the run of
        // single characters is measured, the merged ones counted.
        std::vector<SteadyClock::time_point> times;
        for (std::size_t i = 1; i < arrivals.size(); ++i) {
            if (arrivals[i].bytes.size() == 1) {
                times.push_back(arrivals[i].at);
                continue;
            }
            merged += arrivals[i].bytes.size();
            AddGapErrors(times, link.paceDelay, errorsMs);
            times.clear();
        }
        AddGapErrors(times, link.paceDelay, errorsMs);
    }
    CloseSession();
    state.counters["merged_chars"] = static_cast<double>(merged);
    ReportSpacing(state, std::move(errorsMs));
}
BENCHMARK(BM_ContinuationSpacingPty)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same writes as the port hands them to an in-process device: the link's own pacing.
class WriteTimes final : public plat::SerialDevice {
public:
    std::vector<SteadyClock::time_point> times;

    void opened(plat::DeviceLink&) override {}
    void closed() override {}
    void lineSettings(const plat::CommState&) override {}
    void received(const void*, std::size_t) override { times.push_back(SteadyClock::now()); }
};

void BM_ContinuationSpacingWrites(benchmark::State& state) {
    WriteTimes device;
    plat::registerSerialDevice("VXBENCH", device);
    ModemLink& link = CreateLink();
    if (link.OpenPort("VXBENCH") != 0) {
        state.SkipWithError("no in-process port");
        return;
    }
    std::vector<double> errorsMs;
    for (auto _ : state) {
        device.times.clear();
        if (link.WriteCommand(kDisplayCommand, kContinuations) != 0) {
            state.SkipWithError("write failed");
            break;
        }
        AddGapErrors(device.times, link.paceDelay, errorsMs);
    }
    CloseSession();
    plat::unregisterSerialDevice("VXBENCH");
    ReportSpacing(state, std::move(errorsMs));
}
BENCHMARK(BM_ContinuationSpacingWrites)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
