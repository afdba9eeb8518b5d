// The modem selection with 1, 1,000 and 10,000 modems installed: from reading the hive (as a
// session's first look at it does) through the enumeration to the selection dialog on screen
// with every model in its list.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "res/resource_ids.h"
#include "session/sel_modem_dialog.h"
#include "tests/support/ui/dialog_view.h"
#include "tests/support/ui/scripted_user.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// A hive with count modems, written anew so that the registry reads it again.
void WriteHive(const std::string& path, int count) {
    const std::string fresh = path + ".new";
    std::ofstream out(fresh, std::ios::trunc);
    out << "REGEDIT4\n\n";
    for (int i = 0; i < count; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "%04d", i);
        out << "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Class\\Modem\\" << key
            << "]\n"
            << "\"Model\"=\"Veltrix Server Modem " << key << "\"\n"
            << "\"AttachedTo\"=\"COM" << (i % 256) + 1 << "\"\n\n";
    }
    out.close();
    std::rename(fresh.c_str(), path.c_str());
}

void BM_ModemSelection(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string hive = "/tmp/vx-bench-modems-" + std::to_string(getpid()) + ".reg";
    ::setenv("VELTRIX_REGISTRY", hive.c_str(), 1);
    ui::ScriptedUser user;
    SteadyClock::time_point shown;
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WriteHive(hive, count);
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
    std::remove(hive.c_str());
    ::unsetenv("VELTRIX_REGISTRY");
}
BENCHMARK(BM_ModemSelection)
    ->Arg(1)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
