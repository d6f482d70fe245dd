// Tests of the host clock: virtual time, wrapping, timed waits and the
// determinism of virtual runs.
#include "host/clock.h"
#include "host/thread.h"
#include "hosttest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Every test states the clock mode it needs and gets the old one back.
class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { HOST_clocksetvirtual(was_virtual_, HOST_tickcount()); }
    bool was_virtual_ = HOST_clockisvirtual();
};

TEST_F(ClockTest, VirtualTimeMovesOnlyBySleepsAndAdvances)
{
    HOST_clocksetvirtual(true, 1000);
    EXPECT_TRUE(HOST_clockisvirtual());
    EXPECT_EQ(HOST_tickcount(), 1000u);
    HOST_yield();
    HOST_sleep(0);
    EXPECT_EQ(HOST_tickcount(), 1000u);
    HOST_sleep(25);
    EXPECT_EQ(HOST_tickcount(), 1025u);
    HOST_clockadvance(5);
    HOST_clockspin();
    EXPECT_EQ(HOST_tickcount(), 1031u);
    EXPECT_EQ(HOST_perffrequency(), 1000000u);
    EXPECT_EQ(HOST_perfcount(), 1031u * 1000u);
}

TEST_F(ClockTest, TickCountWrapsAt32Bits)
{
    HOST_clocksetvirtual(true, 0xFFFFFFF0u);
    HOST_sleep(0x20);
    EXPECT_EQ(HOST_tickcount(), 0x10u);
    // The performance counter keeps counting past the wrap.
    EXPECT_EQ(HOST_perfcount(), 0x100000010ull * 1000u);
}

TEST_F(ClockTest, TimedOutWaitsCostTheirTimeoutSatisfiedOnesNothing)
{
    HOST_clocksetvirtual(true, 0);
    HostEvent* event = HOST_eventcreate(false, false);
    EXPECT_EQ(HOST_eventwait(event, 500), HOST_WAIT_TIMEOUT);
    EXPECT_EQ(HOST_tickcount(), 500u);
    EXPECT_EQ(HOST_eventwait(event, 0), HOST_WAIT_TIMEOUT);
    EXPECT_EQ(HOST_tickcount(), 500u);
    HOST_eventset(event);
    EXPECT_EQ(HOST_eventwait(event, 500), HOST_WAIT_OBJECT_0);
    EXPECT_EQ(HOST_tickcount(), 500u);
    HOST_eventclose(event);

    HostEvent* never = HOST_eventcreate(true, false);
    hosttest::TestThread waiter([never] { return HOST_eventwait(never, HOST_INFINITE); });
    EXPECT_FALSE(HOST_threadwait(waiter.handle(), 250));
    EXPECT_EQ(HOST_tickcount(), 750u);
    HOST_eventset(never);
    EXPECT_EQ(waiter.join(), HOST_WAIT_OBJECT_0);
    EXPECT_EQ(HOST_tickcount(), 750u);
    HOST_eventclose(never);
}

TEST_F(ClockTest, RealSleepTakesRealTime)
{
    HOST_clocksetvirtual(false);
    uint32_t start = HOST_tickcount();
    uint64_t start_perf = HOST_perfcount();
    HOST_sleep(20);
    EXPECT_GE(HOST_tickcount() - start, 20u);
    EXPECT_GE(HOST_perfcount() - start_perf, 20000u);
}

// A poll's wait for the clock to move: a count read before the move ends it
// at once, nothing ends it at its bound, and each kind of move or nudge from
// another thread wakes a thread that waits; none of it moves the clock.
TEST_F(ClockTest, AWaitForTheClocksMovesEndsAtEveryMoveAndNudgeAndCostsNoTime)
{
    using std::chrono::steady_clock;
    HOST_clocksetvirtual(true, 100);
    uint32_t seen = HOST_clockmoves();
    HOST_sleep(5);
    auto start = steady_clock::now();
    HOST_clockwaitmoves(seen, 60000);
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(30));
    seen = HOST_clockmoves();
    HOST_clockwaitmoves(seen, 20);
    EXPECT_EQ(HOST_clockmoves(), seen);
    EXPECT_EQ(HOST_tickcount(), 105u);

    struct Mover {
        const char* name;
        std::function<void(hosttest::TestThread&)> move;
        uint32_t ms; // what it moves the clock by
    };
    const Mover movers[] = {
        {"sleep", [](hosttest::TestThread&) { HOST_sleep(3); }, 3},
        {"spin", [](hosttest::TestThread&) { HOST_clockspin(); }, 1},
        {"advance", [](hosttest::TestThread&) { HOST_clockadvance(2); }, 2},
        {"nudge", [](hosttest::TestThread&) { HOST_clocknudge(); }, 0},
        {"post", [](hosttest::TestThread& t) { HOST_threadpost(t.id(), 1, 0, 0); }, 0},
        {"suspend",
         [](hosttest::TestThread& t) {
             HOST_threadsuspend(t.handle());
             HOST_threadunsuspend(t.handle());
         },
         0},
    };
    for (const Mover& mover : movers) {
        SCOPED_TRACE(mover.name);
        uint32_t before = HOST_tickcount();
        seen = HOST_clockmoves();
        start = steady_clock::now();
        hosttest::TestThread waiter([seen] {
            HOST_clockwaitmoves(seen, 60000);
            return 1u;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // mostly waiting by now
        mover.move(waiter);
        EXPECT_EQ(waiter.join(), 1u);
        EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(30));
        EXPECT_EQ(HOST_tickcount() - before, mover.ms);
    }
}

// Two threads hand work back and forth, sleeping and timing out on the way;
// every clock reading is logged.
std::vector<uint32_t> clock_scenario()
{
    HOST_clocksetvirtual(true, 5000);
    HostEvent* ping = HOST_eventcreate(false, false);
    HostEvent* pong = HOST_eventcreate(false, false);
    HostEvent* never = HOST_eventcreate(false, false);
    std::mutex mutex;
    std::vector<uint32_t> log;
    auto note = [&] {
        std::lock_guard lock(mutex);
        log.push_back(HOST_tickcount());
    };
    {
        hosttest::TestThread worker([&] {
            for (uint32_t step = 0; step < 3; ++step) {
                HOST_eventwait(ping, HOST_INFINITE);
                HOST_sleep(7 + step);
                note();
                HOST_eventset(pong);
            }
            HOST_eventwait(ping, HOST_INFINITE);
            HOST_eventwait(never, 40);
            note();
            return 0u;
        });
        for (int step = 0; step < 3; ++step) {
            HOST_sleep(3);
            note();
            HOST_eventset(ping);
            HOST_eventwait(pong, HOST_INFINITE);
            note();
        }
        HOST_eventset(ping);
        worker.join();
        note();
    }
    HOST_eventclose(ping);
    HOST_eventclose(pong);
    HOST_eventclose(never);
    return log;
}

TEST_F(ClockTest, TwoVirtualRunsGiveIdenticalTimings)
{
    std::vector<uint32_t> first = clock_scenario();
    std::vector<uint32_t> second = clock_scenario();
    EXPECT_EQ(first, second);
    std::vector<uint32_t> expected = {5003, 5010, 5010, 5013, 5021, 5021, 5024, 5033, 5033, 5073, 5073};
    EXPECT_EQ(first, expected);
}

} // namespace
