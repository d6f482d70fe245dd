// The tick timer under the virtual clock: its rate bounds, a start whose
// threads run late or not at all, the re-arming of a late firing, the
// resynchronisation after a stall, the serve thread, the system tasks and the
// secondary timer.
#include "platform/tick.h"

#include "host/clock.h"
#include "host/mmtimer.h"
#include "host/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Waits in real time for something another thread does; generous, so only a
// real failure runs out.
template <typename Predicate>
bool eventually(Predicate done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

class TickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wasvirtual = HOST_clockisvirtual();
        HOST_clocksetvirtual(true, 100000);
    }
    void TearDown() override
    {
        TICK_setservice(nullptr);
        TMR2_stop();
        TICK_stop();
        HOST_timefailsetevent(false);
        HOST_timestall(0);
        HOST_threadfailcreate(0);
        TICK_setfirsttickwait(0);
        HOST_clocksetvirtual(wasvirtual, 0);
    }

    // Moves the virtual clock on 1 ms at a time; every firing is counted by
    // the tick thread before the next, so no tick is lost (an event set twice
    // before its thread wakes counts once).
    static void advance(uint32_t ms)
    {
        for (uint32_t i = 0; i < ms; i++) {
            HOST_clockadvance(1);
            HOST_timesettle();
            ASSERT_TRUE(eventually(TICK_idle));
        }
    }

    // Starts at 100 a second with the first tick counted, at a known time:
    // the timer fires 1 ms before each due time, every 10 ms.
    void start()
    {
        tick_timer(100);
        ASSERT_EQ(TICK_rate, 100u);
        ASSERT_TRUE(eventually([] { return TICK_count() >= 1; }));
        // The start's own wait may have run past the first firing; stop right
        // after one, so the next comes 10 ms later.
        while (static_cast<int32_t>(TICK_nextdue() - HOST_tickcount()) != 11)
            advance(1);
        ASSERT_TRUE(eventually(TICK_idle));
    }

    bool wasvirtual = false;
};

TEST_F(TickTest, RatesOutOfRangeBecomeAHundredAndAboveAThousandFail)
{
    struct {
        uint32_t asked, got;
    } cases[] = {{0, 100},     {20000, 100}, {10001, 100}, {60, 60},
                 {1000, 1000}, {2000, 0},    {1001, 0},    {1, 1}}; // a tick a second still starts
    for (const auto& c : cases) {
        tick_timer(c.asked);
        EXPECT_EQ(TICK_rate, c.got) << c.asked;
        TICK_stop();
        EXPECT_EQ(TICK_rate, 0u);
    }
}

TEST_F(TickTest, StartsAndStopsOnTheRealClock)
{
    HOST_clocksetvirtual(false);
    tick_timer(100);
    EXPECT_EQ(TICK_rate, 100u) << "the first tick came within half a second";
    EXPECT_GE(TICK_count(), 1u);
    TICK_stop();
    EXPECT_EQ(TICK_rate, 0u);
    EXPECT_EQ(HOST_timependingcount(), 0u);
}

TEST_F(TickTest, CountsAHundredTicksASecond)
{
    start();
    uint32_t a = TICK_count(), b = TICK_systemcount(), resyncs = TICK_resyncs();
    advance(1000);
    EXPECT_EQ(TICK_count() - a, 100u);
    EXPECT_EQ(TICK_systemcount() - b, 100u);
    EXPECT_EQ(TICK_resyncs(), resyncs);
}

TEST_F(TickTest, SixtyASecondKeepsItsAverageThroughTheFraction)
{
    tick_timer(60);
    ASSERT_EQ(TICK_rate, 60u);
    ASSERT_TRUE(eventually([] { return TICK_count() >= 1; }));
    uint32_t a = TICK_count();
    uint32_t due = TICK_nextdue();
    advance(6000);
    EXPECT_NEAR(TICK_count() - a, 360.0, 1.0);
    EXPECT_NEAR(TICK_nextdue() - due, 6000.0, 1.0) << "periods of 16.667 ms without drift";
}

TEST_F(TickTest, ALateFiringReArmsAfterOneMillisecond)
{
    start();
    uint32_t due = TICK_nextdue(); // the timer fires at due - 1
    uint32_t a = TICK_count();
    // The firing comes so late that the due time after it (due + 10) has
    // passed by 5 ms.
    HOST_clockadvance(25);
    advance(1);
    EXPECT_EQ(TICK_count() - a, 1u);
    EXPECT_EQ(HOST_tickcount(), due + 10 + 5);
    EXPECT_EQ(TICK_nextdue(), due + 10) << "no resynchronisation for a short delay";
    EXPECT_EQ(HOST_timependingcount(), 1u);
    advance(1); // re-armed with 1 ms: the missed tick catches up
    EXPECT_EQ(TICK_count() - a, 2u);
    EXPECT_EQ(TICK_nextdue(), due + 20);
    EXPECT_EQ(static_cast<int32_t>(TICK_nextdue() - HOST_tickcount()), 4);
}

TEST_F(TickTest, AStallOfMoreThanASecondResynchronisesInsteadOfBursting)
{
    start();
    uint32_t a = TICK_count(), resyncs = TICK_resyncs();
    HOST_clockadvance(5000);
    advance(1);
    EXPECT_EQ(TICK_count() - a, 1u);
    EXPECT_EQ(TICK_resyncs(), resyncs + 1);
    EXPECT_EQ(TICK_nextdue(), HOST_tickcount() + 1);
    advance(99);
    EXPECT_EQ(TICK_count() - a, 11u) << "back to one tick per 10 ms";
}

TEST_F(TickTest, AFailedReArmLeavesTheTimerDead)
{
    start();
    HOST_timefailsetevent(true);
    advance(10);
    EXPECT_EQ(TICK_rate, 0u);
    EXPECT_EQ(HOST_timependingcount(), 0u);
    HOST_timefailsetevent(false);
    advance(100);
    EXPECT_EQ(TICK_rate, 0u);
    EXPECT_EQ(HOST_timependingcount(), 0u);
}

TEST_F(TickTest, NoTimerMeansARateOfZero)
{
    HOST_timefailsetevent(true);
    tick_timer(100);
    EXPECT_EQ(TICK_rate, 0u);
}

TEST_F(TickTest, NoTickThreadMeansARateOfZero)
{
    HOST_threadfailcreate(1);
    tick_timer(100);
    EXPECT_EQ(TICK_rate, 0u);
    EXPECT_EQ(HOST_timependingcount(), 0u) << "no timer armed for a thread that is not there";
    tick_timer(100);
    EXPECT_EQ(TICK_rate, 100u) << "the next start gets its thread";
}

// A busy machine leaves the timer's thread without the processor for longer
// than the half second a start gives its first tick: the start waits for it.
// A thread that never runs still fails the start, after the real time a start
// gives its threads (shortened here).
TEST_F(TickTest, AStartWaitsForATimerThreadTheMachineRunsLateButNotForEver)
{
    HOST_clocksetvirtual(false);
    using Clock = std::chrono::steady_clock;
    HOST_timestall(1000);
    Clock::time_point began = Clock::now();
    tick_timer(100);
    EXPECT_EQ(TICK_rate, 100u) << "the first tick came once the thread ran";
    EXPECT_GE(TICK_count(), 1u);
    EXPECT_GE(Clock::now() - began, std::chrono::milliseconds(950));
    TICK_stop();

    TICK_setfirsttickwait(250);
    HOST_timestall(HOST_INFINITE);
    began = Clock::now();
    tick_timer(100);
    EXPECT_EQ(TICK_rate, 0u);
    EXPECT_GE(Clock::now() - began, std::chrono::milliseconds(250));
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(5));
    EXPECT_EQ(HOST_timependingcount(), 0u) << "the failed start took its timer back";
}

std::atomic<uint32_t> servecalls{0};
void service(uintptr_t)
{
    servecalls++;
}

TEST_F(TickTest, TheServiceRunsOncePerFiring)
{
    start();
    servecalls = 0;
    TICK_setservice(service);
    ASSERT_TRUE(eventually([] { return servecalls == 1; })) << "once when the thread starts";
    for (uint32_t n = 2; n <= 4; n++) {
        advance(10);
        ASSERT_TRUE(eventually([&] { return servecalls == n; }));
    }
    TICK_setservice(nullptr);
    uint32_t calls = servecalls;
    advance(50);
    EXPECT_EQ(servecalls, calls);
}

TEST_F(TickTest, TickWaitsEndWithTheTimerStopped)
{
    TICK_stop();
    EXPECT_EQ(TICK_wait(5), 0u);
    EXPECT_EQ(TICK_runfor(5), 0u);
    TICK_setalarm(3);
    EXPECT_EQ(TICK_waitalarm(), 1);
}

TEST_F(TickTest, TickWaitRunsUntilTheTicksHavePassed)
{
    start();
    uint32_t a = TICK_count();
    TICK_wait(5);
    EXPECT_GE(TICK_count() - a, 5u);
    TICK_setalarm(2);
    EXPECT_EQ(TICK_alarmdue(), 0);
    TICK_waitalarm();
    EXPECT_EQ(TICK_alarmdue(), 1);
}

// ---- tick hooks and the counter's marks --------------------------------------------

std::atomic<uint32_t> hookruns{0};
void countinghook()
{
    hookruns++;
}
void secondhook() {}
void thirdhook() {}

TEST_F(TickTest, HooksTakeTwoSlotsAndRunOnEveryTickUnlessHeld)
{
    TICK_clearhooks();
    EXPECT_EQ(TICK_addhook(countinghook), 1);
    EXPECT_EQ(TICK_addhook(countinghook), 1) << "a hook already there keeps its slot";
    EXPECT_EQ(TICK_hookcount(), 1u);
    EXPECT_EQ(TICK_addhook(secondhook), 1);
    EXPECT_EQ(TICK_addhook(thirdhook), 0) << "both slots are taken";
    TICK_removehook(countinghook);
    EXPECT_EQ(TICK_hookcount(), 1u) << "the later hook moved down";
    EXPECT_EQ(TICK_addhook(countinghook), 1);
    EXPECT_EQ(TICK_hookcount(), 2u);

    start();
    hookruns = 0;
    uint32_t a = TICK_count();
    advance(100);
    EXPECT_EQ(hookruns.load(), TICK_count() - a);
    EXPECT_EQ(hookruns.load(), 10u);

    // Held, the tick thread is not woken: neither count nor hooks move.
    TICK_holdhooks();
    a = TICK_count();
    advance(50);
    EXPECT_EQ(TICK_count(), a);
    EXPECT_EQ(hookruns.load(), 10u);
    // One release too many leaves the count at 0, not wrapped.
    TICK_releasehooks();
    TICK_releasehooks();
    advance(50);
    EXPECT_GT(hookruns.load(), 10u);

    TICK_clearhooks();
    EXPECT_EQ(TICK_hookcount(), 0u);
}

TEST_F(TickTest, ResetSinceAndDeltaMeasureFromTheirMarks)
{
    start();
    advance(50);
    TICK_setalarm(1000);
    EXPECT_EQ(TICK_reset(), 0u);
    EXPECT_EQ(TICK_count(), 0u);
    EXPECT_EQ(TICK_alarmdue(), 1) << "the alarm went with the count";
    advance(30);
    uint32_t c = TICK_count();
    ASSERT_GT(c, 1u);
    EXPECT_EQ(TICK_since(1), c - 1);
    EXPECT_EQ(TICK_delta(), c) << "from the reset";
    EXPECT_EQ(TICK_delta(), 0u);
    advance(20);
    EXPECT_EQ(TICK_delta(), TICK_count() - c);
}

// ---- system tasks ----------------------------------------------------------------

std::vector<uint32_t> lateness;
uint32_t systemtask(uintptr_t, uint32_t late)
{
    lateness.push_back(late);
    return 0;
}

template <int N>
uint32_t numbered(uintptr_t, uint32_t)
{
    return 1u << N;
}

template <int... N>
std::vector<SystemTaskRoutine> routines(std::integer_sequence<int, N...>)
{
    return {numbered<N>...};
}

TEST_F(TickTest, SystemTasksRunAtMostOncePerTickOnTheirPeriod)
{
    start();
    lateness.clear();
    TASK_runsystemtasks(0); // this tick is polled already
    uint32_t b = TICK_systemcount();
    EXPECT_EQ(addsystemtask(systemtask, 10, 0), int64_t{b});
    EXPECT_EQ(TASK_runsystemtasks(0), 0u);
    EXPECT_TRUE(lateness.empty()) << "runs at the next tick";
    std::vector<uint32_t> runticks;
    for (int tick = 1; tick <= 25; tick++) {
        advance(10);
        size_t before = lateness.size();
        TASK_runsystemtasks(0);
        TASK_runsystemtasks(0); // a second poll in the same tick runs nothing
        if (lateness.size() > before) runticks.push_back(TICK_systemcount() - b);
        EXPECT_LE(lateness.size(), before + 1);
    }
    EXPECT_EQ(runticks, (std::vector<uint32_t>{1, 11, 21}));
    EXPECT_EQ(lateness, (std::vector<uint32_t>{1, 0, 0}));

    advance(100); // polled late: the argument says how late
    TASK_runsystemtasks(0);
    EXPECT_EQ(lateness.back(), 4u);
    TASK_removesystemtask(systemtask);
}

TEST_F(TickTest, ReAddingARoutineReplacesItsSlotAndAFullTableSaysSo)
{
    std::vector<SystemTaskRoutine> all = routines(std::make_integer_sequence<int, 17>{});
    uint32_t b = TICK_systemcount();
    EXPECT_EQ(addsystemtask(all[0], 10, 0), int64_t{b});
    EXPECT_EQ(addsystemtask(all[0], 5, 7), int64_t{b} + 7) << "same slot, new timing";
    for (int i = 1; i < 16; i++)
        ASSERT_GE(addsystemtask(all[i], 1, 0), 0) << i;
    EXPECT_EQ(addsystemtask(all[16], 1, 0), TASK_SYSTEMFULL);
    EXPECT_EQ(addsystemtask(all[3], 2, 0), int64_t{b}) << "a routine in the table still gets its slot";
    TASK_removesystemtask(all[5]);
    EXPECT_GE(addsystemtask(all[16], 1, 0), 0);
    for (SystemTaskRoutine r : all)
        TASK_removesystemtask(r);
}

TEST_F(TickTest, ConcurrentAddsNeverShareASlot)
{
    std::vector<SystemTaskRoutine> all = routines(std::make_integer_sequence<int, 24>{});
    for (int i = 0; i < 12; i++)
        ASSERT_GE(addsystemtask(all[i], 1, 0), 0);
    std::atomic<int> added{0};
    std::vector<std::thread> threads;
    for (int i = 12; i < 24; i++)
        threads.emplace_back([&, i] {
            if (addsystemtask(all[i], 1, 0) >= 0) added++;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(added, 4) << "four free slots, four winners";
    start();
    advance(10);
    // Every routine in the table runs once: their bits show which are there.
    uint32_t bits = TASK_runsystemtasks(0);
    EXPECT_EQ(__builtin_popcount(bits), 16);
    for (SystemTaskRoutine r : all)
        TASK_removesystemtask(r);
}

// ---- the secondary timer ---------------------------------------------------------

std::atomic<uint32_t> secondcalls{0};
void secondary()
{
    secondcalls++;
}

TEST_F(TickTest, SecondaryTimerRunsItsCallbacksOnEveryFiring)
{
    start();
    secondcalls = 0;
    TMR2_add(secondary);
    TMR2_add(secondary); // once only
    EXPECT_TRUE(TMR2_running());
    advance(10);
    ASSERT_TRUE(eventually([] { return secondcalls >= 1; }));
    TMR2_remove(secondary);
    EXPECT_FALSE(TMR2_running()) << "the last callback gone stops the thread";
    uint32_t calls = secondcalls;
    advance(30);
    EXPECT_EQ(secondcalls, calls);
}

} // namespace
