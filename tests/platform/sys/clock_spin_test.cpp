// The virtual clock's spin check: a loop that waits for no time again and again, with nothing due
// and no input, ends the process at once, naming the wait; loops that wait on while time passes,
// events run or input comes are left alone however long they go on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "platform/sys/virtual_clock.h"

namespace plat {
namespace {

constexpr std::uint32_t kSpin = VirtualClock::kSpinWaits;

// A named step of a loop in virtual time.
struct Step {
    const char* name;
    void (*run)(VirtualClock&);
};
void PrintTo(const Step& s, std::ostream* out) { *out << s.name; }

// A wait in which nothing happens, in each form the clock's callers use.
const Step kSteps[] = {
    {"SleepOfNoTime", [](VirtualClock& vc) { vc.sleepMs(0); }},
    {"WaitAtItsDeadline",
     [](VirtualClock& vc) { vc.waitForInput(vc.monotonicMs(), [](std::uint64_t) {}); }},
    {"WaitWithNothingToHappen",
     [](VirtualClock& vc) { vc.waitForInput(UINT64_MAX, [](std::uint64_t) {}); }},
};

// What a loop at work sees between its waits.
const Step kProgress[] = {
    {"TimePasses", [](VirtualClock& vc) { vc.sleepMs(1); }},
    {"EventDue", [](VirtualClock& vc) { vc.schedule(vc.monotonicMs(), [] {}); }},
    {"InputArrives", [](VirtualClock& vc) { vc.inputArrived(); }},
};

// A loop of that many passes runs to its end, the process alive.
void ExpectGoesOn(std::uint32_t passes, const std::function<void(std::uint32_t)>& pass) {
    EXPECT_EXIT(
        {
            for (std::uint32_t i = 0; i < passes; ++i) pass(i);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

class SpinTest : public ::testing::TestWithParam<Step> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void waitIdle(std::uint32_t times) {
        for (std::uint32_t i = 0; i < times; ++i) GetParam().run(vc);
    }
    VirtualClock vc;
};

TEST_P(SpinTest, EndsTheProcessAtTheLimitNamingTheWaitsCaller) {
    vc.advanceTo(6000);
    EXPECT_DEATH(waitIdle(kSpin),
                 "virtual clock: a spin: 100000 waits in a row at 6000 ms .*"
                 "the last one from .*clock_spin_test\\.cpp:[0-9]+");
}

TEST_P(SpinTest, CountsOnlyWaitsInARowSinceSomethingLastHappened) {
    EXPECT_EXIT(
        {
            waitIdle(kSpin - 1);
            vc.sleepMs(1);
            waitIdle(kSpin - 1);
            vc.advanceTo(2);
            waitIdle(kSpin - 1);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

class LoopAtWorkTest : public ::testing::TestWithParam<std::tuple<Step, Step>> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    VirtualClock vc;
};

TEST_P(LoopAtWorkTest, GoesOnFarBeyondTheLimit) {
    const Step& idle = std::get<0>(GetParam());
    const Step& progress = std::get<1>(GetParam());
    ExpectGoesOn(3 * kSpin, [&](std::uint32_t) {
        progress.run(vc);
        idle.run(vc);
    });
}

// A loop that only reads the clock, waiting for a time that never comes.
TEST(ClockReadSpinTest, EndsTheProcessAtTheLimitAndIsLeftAloneWhileAnythingHappens) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    VirtualClock vc;
    vc.advanceTo(7000);
    EXPECT_DEATH(
        {
            while (vc.monotonicMs() < 8000) {
            }
        },
        "virtual clock: a spin: 10000000 reads of the clock in a row at 7000 ms");
    // What a loop at work does between its reads, a wait of no time included.
    const Step between[] = {
        {"TimePasses", [](VirtualClock& c) { c.sleepMs(1); }},
        {"EventRuns",
         [](VirtualClock& c) {
             c.schedule(c.monotonicMs(), [] {});
             c.advanceTo(c.monotonicMs());
         }},
        {"InputArrives", [](VirtualClock& c) { c.inputArrived(); }},
        {"AWait", [](VirtualClock& c) { c.sleepMs(0); }},
    };
    for (const Step& step : between) {
        SCOPED_TRACE(step.name);
        ExpectGoesOn(3 * VirtualClock::kSpinReads, [&](std::uint32_t i) {
            vc.monotonicMs();
            if (i % (VirtualClock::kSpinReads / 2) == 0) step.run(vc);
        });
    }
}

TEST(ClockBoundTest, AWaitPastTheBoundEndsTheProcessNamingItsCaller) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    VirtualClock vc;
    vc.setBound(5000);
    vc.sleepMs(5000);
    vc.waitForInput(UINT64_MAX, [](std::uint64_t) {});
    EXPECT_EQ(vc.monotonicMs(), 5000u);
    EXPECT_DEATH(vc.sleepMs(1),
                 "virtual clock: a wait until 5001 ms passes the test's bound of 5000 ms; "
                 "the wait from .*clock_spin_test\\.cpp:[0-9]+");
}

std::string idleName(const ::testing::TestParamInfo<Step>& param) { return param.param.name; }
std::string idleAndProgressName(const ::testing::TestParamInfo<std::tuple<Step, Step>>& param) {
    return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
}

INSTANTIATE_TEST_SUITE_P(Waits, SpinTest, ::testing::ValuesIn(kSteps), idleName);
INSTANTIATE_TEST_SUITE_P(Waits, LoopAtWorkTest,
                         ::testing::Combine(::testing::ValuesIn(kSteps),
                                            ::testing::ValuesIn(kProgress)),
                         idleAndProgressName);

}  // namespace
}  // namespace plat
