// The installed modems at 1,000, 10,000 and 50,000, each on a device of its own (as
// `veltrix-modem add --port` installs them) and with their models in order or in random order:
// - the modem selection, from reading the hive (written anew each time, as a session's first
//   look at it finds it) through the enumeration to the selection dialog on screen with every
//   model in its list;
// - `veltrix-modem list` and `veltrix-modem add` as processes on such a hive (the tool next to
//   this program, or the one $VX_MODEM_TOOL names), wall time and their CPU;
// - reading such a hive alone (the file read, parsed and let go), what every one of them does
//   first.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/sys/hive_file.h"
#include "platform/sys/registry.h"
#include "res/resource_ids.h"
#include "session/sel_modem_dialog.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui/dialog_view.h"
#include "tests/support/ui/scripted_user.h"

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

enum Order { kInOrder = 0, kRandom = 1 };

// A folder of its own for the hive and its lock, gone at the end.
class Scratch {
public:
    std::string hive() const { return folder_ / "system.reg"; }

private:
    vxtest::TempDir folder_{"vx-bench-modems"};
};

// The name of modem i's subkey.
std::string KeyName(int i) {
    char key[16];
    std::snprintf(key, sizeof key, "%04d", i);
    return key;
}

// count modems, modem i on /dev/ttyVX<i> as COM<i+1>; their model numbers follow the order in
// which the registry lists the subkeys, or are shuffled (the same shuffle every run). Written
// anew, so that the registry reads it again.
void WriteHive(const std::string& path, int count, Order order) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back(KeyName(i));
    std::vector<int> listed(static_cast<std::size_t>(count));
    std::iota(listed.begin(), listed.end(), 0);
    // Only digits: the registry's order is the names' byte order ("1000" before "10000").
    std::sort(listed.begin(), listed.end(), [&](int a, int b) {
        return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
    });
    std::vector<int> models(listed.size());
    for (std::size_t rank = 0; rank < listed.size(); ++rank)
        models[static_cast<std::size_t>(listed[rank])] = static_cast<int>(rank);
    if (order == kRandom) std::shuffle(models.begin(), models.end(), std::mt19937(20261225));
    const std::string fresh = path + ".new";
    std::ofstream out(fresh, std::ios::trunc);
    out << "Windows Registry Editor Version 5.00\r\n\r\n"
        << "[HKEY_LOCAL_MACHINE\\HARDWARE\\DEVICEMAP\\SERIALCOMM]\r\n";
    for (int i = 0; i < count; ++i) out << "\"/dev/ttyVX" << i << "\"=\"COM" << i + 1 << "\"\r\n";
    for (int i = 0; i < count; ++i) {
        char model[16];
        std::snprintf(model, sizeof model, "%05d", models[static_cast<std::size_t>(i)]);
        out << "\r\n[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Class\\Modem\\"
            << keys[static_cast<std::size_t>(i)] << "]\r\n"
            << "\"Model\"=\"Veltrix Server Modem " << model << "\"\r\n"
            << "\"AttachedTo\"=\"COM" << i + 1 << "\"\r\n";
    }
    out.close();
    std::rename(fresh.c_str(), path.c_str());
}

// Makes the registry read the hive file as it is now (and let go of what it held).
void ForgetHive() {
    plat::HKey key = 0;
    if (plat::regOpenKey(plat::HKEY_LOCAL_MACHINE, "", key) == 0) plat::regCloseKey(key);
}

void BM_ModemSelection(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scratch scratch;
    ::setenv("VELTRIX_REGISTRY", scratch.hive().c_str(), 1);
    ui::ScriptedUser user;
    SteadyClock::time_point shown;
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The registry lets go of the hive it holds, as it holds none at a session's start.
        WriteHive(scratch.hive(), 0, kInOrder);
        ForgetHive();
        WriteHive(scratch.hive(), count, static_cast<Order>(state.range(1)));
        user.onDialog(IDD_SELMODEM, [&](ui::DialogView& dialog) {
            shown = SteadyClock::now();
            rows = dialog.comboItems(IDC_MODEM_LIST).size();
            dialog.click(IDCANCEL);
        });
        state.ResumeTiming();
        const auto t0 = SteadyClock::now();
        CSelModem selection(nullptr);
        selection.EnumerateModems();
        selection.DoModal();
        state.SetIterationTime(std::chrono::duration<double>(shown - t0).count());
        if (rows != static_cast<std::size_t>(count)) {
            state.SkipWithError("the list does not hold every modem");
            break;
        }
    }
    ::unsetenv("VELTRIX_REGISTRY");
}
BENCHMARK(BM_ModemSelection)
    ->ArgsProduct({{1000, 10000, 50000}, {kInOrder, kRandom}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// The sizes every per-modem row is measured at, three times each, in milliseconds.
void AtEachSize(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Repetitions(3);
    b->ReportAggregatesOnly();
}

void BM_HiveRead(benchmark::State& state) {
    Scratch scratch;
    WriteHive(scratch.hive(), static_cast<int>(state.range(0)), kRandom);
    for (auto _ : state) {
        plat::HiveFile hive;
        if (plat::loadHiveFile(scratch.hive(), hive) != 0 || !hive.problems.empty()) {
            state.SkipWithError("the hive could not be read");
            break;
        }
    }
}
BENCHMARK(BM_HiveRead)->Apply(AtEachSize);

std::string ModemTool() {
    if (const char* tool = std::getenv("VX_MODEM_TOOL")) return tool;
    return (fs::read_symlink("/proc/self/exe").parent_path() / "veltrix-modem").string();
}

double ChildrenCpuSeconds() {
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(children.ru_utime) + seconds(children.ru_stime);
}

// Runs the tool on the hive with its output thrown away; true when it ended with status 0.
bool RunTool(const std::string& hive, const std::vector<std::string>& args) {
    const std::string tool = ModemTool();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::setenv("VELTRIX_REGISTRY", hive.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(tool.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(tool.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One run of the tool per iteration, on a hive of range(0) modems in random order, written
// before each run when the run changes it.
void RunToolBenchmark(benchmark::State& state, const std::vector<std::string>& args,
                      bool changesHive) {
    Scratch scratch;
    const int count = static_cast<int>(state.range(0));
    WriteHive(scratch.hive(), count, kRandom);
    double cpu = 0;
    for (auto _ : state) {
        if (changesHive) {
            state.PauseTiming();
            WriteHive(scratch.hive(), count, kRandom);
            state.ResumeTiming();
        }
        const double cpu0 = ChildrenCpuSeconds();
        if (!RunTool(scratch.hive(), args)) {
            state.SkipWithError("the tool failed");
            break;
        }
        cpu += ChildrenCpuSeconds() - cpu0;
    }
    state.counters["cpu_ms"] = benchmark::Counter(
        1000 * cpu /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)));
}

void BM_ModemList(benchmark::State& state) { RunToolBenchmark(state, {"list"}, false); }
BENCHMARK(BM_ModemList)->Apply(AtEachSize);

void BM_ModemAdd(benchmark::State& state) {
    RunToolBenchmark(state, {"add", "--model", "Veltrix Server Modem (new)", "--port", "ttyVXnew"},
                     true);
}
BENCHMARK(BM_ModemAdd)->Apply(AtEachSize);

}  // namespace

BENCHMARK_MAIN();
