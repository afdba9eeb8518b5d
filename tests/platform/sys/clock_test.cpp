/*
 * Checks the virtual clock, the scope that installs it for the process, the real clock, and the
 * conversion and formatting of local time. Virtual time moves when a test sleeps, advances or runs
 * until a condition holds, and events that fall due run inside that call, where they can read the
 * clock, schedule and cancel. The time zone and locale tests change state of the whole process and
 * put it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/virtual_clock.h"

namespace plat {
namespace {

TEST(VirtualClock, SleepJumpsWithoutRealTime) {
    // The argument sets the wall clock alone; monotonic time starts at 0. After the sleep they
    // stand at 30000 and 1000 + 30000 = 31000 ms.
    VirtualClock vc(1000);
    vc.sleepMs(30000);
    EXPECT_EQ(vc.monotonicMs(), 30000u);
    EXPECT_EQ(vc.epochMs(), 31000);
    EXPECT_EQ(vc.epochSeconds(), 31);
}

TEST(VirtualClock, EventsRunAtTheirTimeAndSameTimeInScheduleOrder) {
    VirtualClock vc;
    std::vector<std::string> log;
    auto note = [&](const char* what) {
        log.push_back(std::string(what) + "@" + std::to_string(vc.monotonicMs()));
    };
    vc.schedule(20, [&] { note("b1"); });
    vc.schedule(10, [&] { note("a"); });
    vc.schedule(20, [&] { note("b2"); });
    vc.schedule(20, [&] { note("b3"); });
    vc.schedule(50, [&] { note("late"); });
    EXPECT_EQ(vc.nextEventMs(), 10u);
    // Each event sees the clock at its own due time, not at the target of 40, which is reached
    // once the due events have run. The one at 50 stays queued.
    vc.advanceTo(40);
    EXPECT_EQ(log, (std::vector<std::string>{"a@10", "b1@20", "b2@20", "b3@20"}));
    EXPECT_EQ(vc.monotonicMs(), 40u);
    EXPECT_EQ(vc.nextEventMs(), 50u);
}

TEST(VirtualClock, EventsMayScheduleAndCancelWhileRunning) {
    VirtualClock vc;
    std::vector<std::string> log;
    // Captured by reference, because the id is known only after the first event has been
    // scheduled; the callback reads it when time reaches 10.
    VirtualClock::EventId doomed = 0;
    vc.schedule(10, [&] {
        log.push_back("first");
        vc.cancel(doomed);
        // Due at the very moment that is running, it still runs in the same advance, before time
        // moves on to 15.
        vc.schedule(10, [&] { log.push_back("same-time follow-up"); });
        vc.schedule(15, [&] { log.push_back("follow-up@" + std::to_string(vc.monotonicMs())); });
    });
    doomed = vc.schedule(12, [&] { log.push_back("cancelled"); });
    vc.advanceTo(100);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "same-time follow-up", "follow-up@15"}));
    // UINT64_MAX means that nothing is queued, so the cancelled event has left no entry behind.
    EXPECT_EQ(vc.nextEventMs(), UINT64_MAX);
}

TEST(VirtualClock, PastEventRunsAtNextAdvanceAndTimeNeverGoesBack) {
    VirtualClock vc;
    vc.advanceTo(100);
    std::uint64_t seen = 0;
    vc.schedule(5, [&] { seen = vc.monotonicMs(); });
    // The target of 50 lies behind the current 100: the overdue event runs, and sees 100, but the
    // clock does not move.
    vc.advanceTo(50);
    EXPECT_EQ(seen, 100u);
    EXPECT_EQ(vc.monotonicMs(), 100u);
}

TEST(VirtualClock, RunUntilStopsAtReadyOrDeadline) {
    VirtualClock vc;
    bool flag = false;
    vc.schedule(300, [&] { flag = true; });
    vc.schedule(900, [] {});
    // The condition turns true at 300, so time stops there and the event at 900 stays queued. The
    // second run never becomes ready, passes 900 and ends at its deadline.
    EXPECT_TRUE(vc.runUntil(1000, [&] { return flag; }));
    EXPECT_EQ(vc.monotonicMs(), 300u);

    EXPECT_FALSE(vc.runUntil(5000, [] { return false; }));
    EXPECT_EQ(vc.monotonicMs(), 5000u);
    EXPECT_EQ(vc.nextEventMs(), UINT64_MAX);
}

TEST(VirtualClock, TickWrapsAtTwoToThe32) {
    VirtualClock vc;
    vc.advanceTo((std::uint64_t{1} << 32) + 7);
    EXPECT_EQ(vc.tickMs(), 7u);
}

TEST(ClockScope, InstallsAndRestoresTheProcessClock) {
    EXPECT_EQ(installedVirtualClock(), nullptr);
    VirtualClock outer;
    {
        ClockScope s1(outer);
        EXPECT_EQ(&clock(), &outer);
        // Each clock is declared before the scope that installs it, so it outlives its
        // installation.
        VirtualClock inner;
        {
            ClockScope s2(inner);
            EXPECT_EQ(&clock(), &inner);
            EXPECT_EQ(installedVirtualClock(), &inner);
        }
        EXPECT_EQ(&clock(), &outer);
    }
    EXPECT_EQ(installedVirtualClock(), nullptr);
}

TEST(RealClock, MonotonicAdvancesAcrossASleep) {
    RealClock rc;
    const std::uint64_t before = rc.monotonicMs();
    rc.sleepMs(3);
    EXPECT_GE(rc.monotonicMs() - before, 3u);
    // The bound is the moment used in the time zone test, in milliseconds; a clock that returned
    // seconds would fall far below it.
    EXPECT_GT(rc.epochMs(), 888847509000);
}

// Keeps TZ across a test. An empty optional records that it was unset, which is not the same as
// set to an empty string.
class TimeZone : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        saved_ = tz != nullptr ? std::optional<std::string>(tz) : std::nullopt;
    }
    void TearDown() override {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
    }
    std::optional<std::string> saved_;
};

TEST_F(TimeZone, LocalTimeFollowsTz) {
    setenv("TZ", "UTC0", 1);
    LocalTime utc = localTime(888847509);
    EXPECT_EQ(utc.year, 1998);
    EXPECT_EQ(utc.month, 3);
    EXPECT_EQ(utc.day, 2);
    EXPECT_EQ(utc.hour, 14);
    EXPECT_EQ(utc.weekday, 1);
    // Days of the year count from 0: 31 in January and 28 in February come before March 1 (59), so
    // March 2 is 60.
    EXPECT_EQ(utc.yearDay, 60);

    setenv("TZ", "XST-10", 1);  // ten hours east: past midnight, the next day
    LocalTime east = localTime(888847509);
    // 14:05 plus ten hours is 00:05 on the 3rd, so the weekday moves on too. This holds only if
    // localTime notices that TZ changed since the call before.
    EXPECT_EQ(east.day, 3);
    EXPECT_EQ(east.hour, 0);
    EXPECT_EQ(east.weekday, 2);
}

TEST(FormatTime, ConversionsTable) {
    const LocalTime t{1998, 3, 2, 14, 5, 9, 1, 60};
    const LocalTime morning{2001, 12, 25, 0, 0, 0, 2, 358};
    // The rows cover the corners: %j counts from 1, so yearDay 60 gives 061; %e pads with a space;
    // hour 0 is 12 AM and 14 is 02 PM. An unknown conversion and a lone % at the end are copied as
    // they stand.
    struct Case {
        const char* format;
        LocalTime time;
        const char* expected;
    } cases[] = {
        {"%A, %B %d, %Y,  %H:%M:%S", t, "Monday, March 02, 1998,  14:05:09"},
        {"%a %b %e %y %m %j", t, "Mon Mar  2 98 03 061"},
        {"%I:%M %p", t, "02:05 PM"},
        {"%I %p", morning, "12 AM"},
        {"%A %B", morning, "Tuesday December"},
        {"100%% %Q left", t, "100% %Q left"},
        {"trailing %", t, "trailing %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatTime(c.format, c.time), c.expected);
    }
}

TEST(FormatTime, EnglishNamesUnderAnotherLocale) {
    const char* const candidates[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8", "C.UTF-8"};
    // Copied into a string, because a later setlocale call may overwrite the text it returned.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* chosen = nullptr;
    for (const char* name : candidates) {
        if (std::setlocale(LC_ALL, name) != nullptr && std::string(name) != "C.UTF-8") {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) {
        // Needed on this path too: the loop may have switched to C.UTF-8, which has English names
        // and so does not count as found.
        std::setlocale(LC_ALL, previous.c_str());
        GTEST_SKIP() << "no non-English locale installed";
    }
    const std::string text = formatTime("%A %B", LocalTime{1998, 3, 2, 14, 5, 9, 1, 60});
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(text, "Monday March");
}

}  // namespace
}  // namespace plat
