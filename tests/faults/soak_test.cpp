// One long session in virtual time: the port monitor refreshed 10,000 times (on lines that never
// come up, so it never stops polling), then 100 dumps. The heap in use and the open descriptors
// stay where they were after the first round; LeakSanitizer checks the rest in the sanitizer
// tree.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "res/resource_ids.h"
#include "session/session.h"
#include "tests/session/session_fixture.h"
#include "tests/support/open_descriptors.h"
#include "tests/support/windows_dir.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of the bytes its allocator has handed out and not got back.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace soaktest {
namespace {

constexpr int kRefreshes = 10000;
constexpr int kDumps = 100;
constexpr int kRefreshesPerRound = 100;  // 50 s of the half-second timer
// What may come and go between two readings: buffers that grow to their high-water mark in the
// first round stay, so anything beyond this is growth that goes on.
constexpr std::size_t kHeapSlack = 64 * 1024;

std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;  // large blocks are mapped on their own
#endif
}

struct Reading {
    int polls;  // "ATI14"
    int dumps;  // "ATI3", the dump's first command
    std::size_t heap;
    std::vector<std::string> descriptors;
};

class SoakTest : public sessiontest::SessionTest {
protected:
    // After each round: what the round did, and the heap and descriptors, with the device's
    // transcript emptied so that only the utility's memory counts.
    Reading read() {
        const std::vector<std::string> lines = modem->transcript().receivedLines();
        const auto count = [&](const char* command) {
            return static_cast<int>(std::count(lines.begin(), lines.end(), command));
        };
        modem->transcript().clear();
        return {count("ATI14"), count("ATI3"), HeapInUse(), vxtest::OpenDescriptors()};
    }

    vxtest::WindowsDirScope windowsDir{"vx-soak"};
};

void ExpectFlat(const std::vector<Reading>& readings, const char* what) {
    ASSERT_GE(readings.size(), 2u);
    const Reading& first = readings.front();
    for (std::size_t i = 1; i < readings.size(); ++i) {
        SCOPED_TRACE(std::string(what) + " round " + std::to_string(i));
        EXPECT_LE(readings[i].heap, first.heap + kHeapSlack);
        EXPECT_EQ(readings[i].descriptors, first.descriptors);
    }
}

TEST_F(SoakTest, TenThousandRefreshesAndAHundredDumpsLeaveMemoryAndDescriptorsFlat) {
    sim::DeviceConfig config;
    config.wrongSpid = true;  // layer 3 never comes up: the page polls for ever
    startModem(config);
    pickModem();
    std::vector<Reading> refreshRounds;
    std::vector<Reading> dumpRounds;
    onSheet([](ui::DialogView& sheet) { sheet.selectTab("Port Monitor"); });
    for (int round = 0; round < kRefreshes / kRefreshesPerRound; ++round) {
        user.pause(kRefreshesPerRound * 500);
        onSheet([&](ui::DialogView&) { refreshRounds.push_back(read()); });
    }
    onSheet([&](ui::DialogView& sheet) {
        sheet.selectTab("Diagnostics");
        read();
    });
    for (int i = 0; i < kDumps; ++i) {
        onSheet([](ui::DialogView& sheet) { sheet.click(IDC_DUMP); });
        onSheet([&](ui::DialogView&) { dumpRounds.push_back(read()); });
    }
    closeSheet(IDOK);

    EXPECT_EQ(IsdnDllEntry(host), 1);

    int polls = 0;
    for (const Reading& r : refreshRounds) polls += r.polls;
    EXPECT_GE(polls, kRefreshes);
    int dumps = 0;
    for (const Reading& r : dumpRounds) dumps += r.dumps;
    EXPECT_EQ(dumps, kDumps);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(std::filesystem::exists(windowsDir.path() / "LINKDIAG.TXT"));
    ExpectFlat(refreshRounds, "refresh");
    ExpectFlat(dumpRounds, "dump");
}

}  // namespace
}  // namespace soaktest
