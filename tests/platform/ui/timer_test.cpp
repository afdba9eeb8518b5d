// Window timers in virtual time.
#include <vector>

#include "platform/ui/message_queue.h"
#include "tests/platform/ui/ui_fixture.h"

namespace ui::test {
namespace {

// Checks when window timers tick by moving a virtual clock and taking messages by hand. recordTick
// appends each tick it gets to a global list, since a timer callback carries no pointer to the
// test, and the fixture empties that list before each test. runUntil moves the clock one
// millisecond at a time and dispatches as it goes. Tests that let periods pass unseen call
// advanceTo themselves and then look at single messages.
struct Tick {
    HWND hwnd;
    UINT_PTR id;
    DWORD time;
};
std::vector<Tick> ticks;

void recordTick(HWND hwnd, UINT, UINT_PTR id, DWORD time) { ticks.push_back(Tick{hwnd, id, time}); }

class TimerTest : public UiTest {
protected:
    TimerTest() { ticks.clear(); }

    // Dispatches everything that is due at each millisecond step up to t.
    void runUntil(std::uint64_t t) {
        while (true) {
            MSG msg;
            while (PeekMessage(&msg, PM_REMOVE)) DispatchMessage(&msg);
            // The queue is emptied before the limit is checked, so what falls due at t itself is
            // still dispatched. With t = 500 the clock reaches 500, its tick runs, and 501 ends
            // the loop.
            const std::uint64_t next = clock_.monotonicMs() + 1;
            if (next > t) break;
            clock_.advanceTo(next);
        }
    }
};

TEST_F(TimerTest, TicksAtItsPeriodWithIdAndTickTime) {
    ASSERT_EQ(SetTimer(host_, 2, 500, recordTick), 2u);
    // Ticks fall at 500, 1000 and 1500; the next would be at 2000.
    runUntil(1600);
    ASSERT_EQ(ticks.size(), 3u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ticks[i].hwnd, host_);
        EXPECT_EQ(ticks[i].id, 2u);
        EXPECT_EQ(ticks[i].time, 500u * (i + 1));
    }
}

// A loop that takes messages without dispatching them ends: a key is taken once, a tick waits for
// its next period, and a paint is made only while a window has damage (dispatching it clears it).
TEST_F(TimerTest, MessagesTakenWithoutDispatchAreNotMadeAgain) {
    HWND edit =
        CreateWindow(WC_EDIT, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 50, 14, host_, 7);
    SetFocus(edit);
    SetTimer(host_, 1, 100, recordTick);
    MSG msg;
    while (PeekMessage(&msg, PM_REMOVE)) DispatchMessage(&msg);  // the paints of the new windows
    clock_.advanceTo(100);
    postKey(VK_RIGHT);
    std::vector<UINT> taken;
    // Nothing is dispatched here on purpose. The bound of ten ends the loop even if a message kept
    // coming back.
    for (int i = 0; i < 10 && PeekMessage(&msg, PM_REMOVE); ++i) taken.push_back(msg.message);
    // The key comes first although the tick was due before it was posted.
    EXPECT_EQ(taken, (std::vector<UINT>{WM_KEYDOWN, WM_TIMER}));
    InvalidateRect(edit, nullptr, TRUE);
    taken.clear();
    for (int i = 0; i < 10 && PeekMessage(&msg, PM_REMOVE); ++i) {
        taken.push_back(msg.message);
        // Dispatching the paint clears the damage; otherwise the paint would be made again on each
        // pass.
        DispatchMessage(&msg);
    }
    EXPECT_EQ(taken, (std::vector<UINT>{WM_PAINT}));
}

TEST_F(TimerTest, IsNeverQueuedTwiceAndLateTicksAreNotMadeUp) {
    SetTimer(host_, 1, 100, recordTick);
    clock_.advanceTo(1000);  // ten periods pass without the loop running
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_FALSE(PeekMessage(&msg, PM_REMOVE)) << "a second tick was waiting";
    DispatchMessage(&msg);
    EXPECT_EQ(ticks.size(), 1u);
    clock_.advanceTo(1099);
    EXPECT_FALSE(PeekMessage(&msg, PM_NOREMOVE))
        << "the next tick is one period after the last one taken";
    // The late tick was taken at 1000, so the next is due at 1100. PM_NOREMOVE only looks and
    // leaves it in place.
    clock_.advanceTo(1100);
    EXPECT_TRUE(PeekMessage(&msg, PM_NOREMOVE));
}

TEST_F(TimerTest, TimerTickComesOnlyWhenNothingElseIsQueued) {
    SetTimer(host_, 1, 100, recordTick);
    clock_.advanceTo(100);
    // Posted after the tick fell due, and still taken before it.
    PostMessage(host_, WM_USER + 1);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    ASSERT_TRUE(PeekMessage(&msg, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
}

TEST_F(TimerTest, KillTimerStopsTicksEvenOneAlreadyTaken) {
    SetTimer(host_, 1, 100, recordTick);
    runUntil(250);
    ASSERT_EQ(ticks.size(), 2u);
    clock_.advanceTo(300);
    MSG msg;
    // Takes the third tick, due at 300, out of the queue without running it. Once the timer is
    // killed, dispatching that message must not reach recordTick.
    ASSERT_TRUE(PeekMessage(&msg, PM_REMOVE));
    EXPECT_TRUE(KillTimer(host_, 1));
    DispatchMessage(&msg);
    runUntil(1000);
    EXPECT_EQ(ticks.size(), 2u);
    EXPECT_FALSE(KillTimer(host_, 1)) << "a killed timer is gone";
}

TEST_F(TimerTest, DisabledWindowStillTicks) {
    EnableWindow(host_, FALSE);
    SetTimer(host_, 1, 1000, recordTick);
    runUntil(3000);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(TimerTest, SettingAgainRestartsAndDestroyingTheWindowKillsIt) {
    SetTimer(host_, 1, 500, recordTick);
    clock_.advanceTo(400);
    // Setting the same id again at 400 starts a new period: the tick comes at 900, not at 500.
    SetTimer(host_, 1, 500, recordTick);
    runUntil(899);
    EXPECT_TRUE(ticks.empty());
    runUntil(900);
    EXPECT_EQ(ticks.size(), 1u);
    DestroyWindow(host_);
    runUntil(5000);
    EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(TimerTest, TwoTimersKeepTheirOwnPeriods) {
    SetTimer(host_, 1, 1000, recordTick);
    SetTimer(host_, 2, 500, recordTick);
    runUntil(2000);
    int clockTicks = 0, monitorTicks = 0;
    // The conditional picks one of the two counters and the increment applies to it. Over 2000 ms
    // that gives 2 ticks for id 1 and 4 for id 2.
    for (const Tick& t : ticks) (t.id == 1 ? clockTicks : monitorTicks)++;
    EXPECT_EQ(clockTicks, 2);
    EXPECT_EQ(monitorTicks, 4);
}

TEST_F(TimerTest, GetMessageWaitsInVirtualTimeUntilTheTimerIsDue) {
    // There is no callback, so the tick is seen only as a message. GetMessage moves the clock
    // itself; the test never does.
    SetTimer(host_, 1, 60000, nullptr);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(clock_.monotonicMs(), 60000u);
}

TEST_F(TimerTest, SetTimerOnAStaleWindowFails) {
    const HWND w = CreateWindow("VxHost", "", 0, 0, 0, 1, 1, nullptr, 0);
    DestroyWindow(w);
    // A successful call returns the timer's id, as the first test shows with 2, so 0 can stand for
    // failure.
    EXPECT_EQ(SetTimer(w, 1, 100, recordTick), 0u);
}

}  // namespace
}  // namespace ui::test
