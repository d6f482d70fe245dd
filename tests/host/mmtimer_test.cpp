// The multimedia timer under the virtual clock: one-shot and periodic timers
// fire when virtual time reaches them, on the timer's own thread.
#include "host/clock.h"
#include "host/mmtimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Written by the timer's thread and read by the test's, hence atomic.
std::atomic<uint32_t> fired{0};
std::atomic<uint32_t> lastuser{0};
std::thread::id firingthread;

void callback(uint32_t, uint32_t, uintptr_t user, uintptr_t, uintptr_t)
{
    lastuser = static_cast<uint32_t>(user);
    firingthread = std::this_thread::get_id();
    // Counted last: a thread that sees the new count also sees the user value and thread id stored
    // before it.
    fired++;
}

class MmTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock mode is shared by the process, so it is remembered here and restored in
        // TearDown.
        wasvirtual = HOST_clockisvirtual();
        HOST_clocksetvirtual(true, 5000);
        fired = 0;
    }
    void TearDown() override { HOST_clocksetvirtual(wasvirtual, 0); }

    // Moves time one millisecond at a time and settles after each, so callbacks due by then have
    // been counted before the caller checks.
    static void step(uint32_t ms)
    {
        for (uint32_t i = 0; i < ms; i++) {
            HOST_clockadvance(1);
            HOST_timesettle();
        }
    }

    bool wasvirtual = false;
};

TEST_F(MmTimerTest, OneShotFiresOnceWhenItsTimeComes)
{
    uint32_t id = HOST_timesetevent(10, 1, callback, 77, HOST_TIME_ONESHOT);
    ASSERT_NE(id, 0u);
    step(9);
    // Nine of ten milliseconds have passed, so firing now would be one too early.
    EXPECT_EQ(fired, 0u);
    step(1);
    EXPECT_EQ(fired, 1u);
    EXPECT_EQ(lastuser, 77u);
    EXPECT_NE(firingthread, std::this_thread::get_id());
    step(50);
    EXPECT_EQ(fired, 1u);
    // A one-shot timer gives up its id when it fires, so killing it afterwards reports an error.
    EXPECT_EQ(HOST_timekillevent(id), HOST_TIMERR_NOCANDO) << "gone after firing";
}

TEST_F(MmTimerTest, KilledTimersNeverFireAndPeriodicOnesRepeat)
{
    uint32_t once = HOST_timesetevent(5, 1, callback, 1, HOST_TIME_ONESHOT);
    EXPECT_EQ(HOST_timekillevent(once), HOST_TIMERR_NOERROR);
    uint32_t periodic = HOST_timesetevent(4, 1, callback, 2, HOST_TIME_PERIODIC);
    // A period of 4 fires at 4, 8, 12, 16 and 20, which makes 5. The killed one-shot was due at 5
    // and would have made it 6.
    step(20);
    EXPECT_EQ(fired, 5u);
    EXPECT_EQ(HOST_timekillevent(periodic), HOST_TIMERR_NOERROR);
    step(20);
    EXPECT_EQ(fired, 5u);
    EXPECT_EQ(HOST_timependingcount(), 0u);
}

TEST_F(MmTimerTest, BadRequestsAndTheCapabilities)
{
    EXPECT_EQ(HOST_timesetevent(0, 1, callback, 0, HOST_TIME_ONESHOT), 0u);
    EXPECT_EQ(HOST_timesetevent(5, 1, nullptr, 0, HOST_TIME_ONESHOT), 0u);
    // The same request is valid otherwise; the switch makes it fail. It has to be turned off
    // again, or later requests in this process would fail too.
    HOST_timefailsetevent(true);
    EXPECT_EQ(HOST_timesetevent(5, 1, callback, 0, HOST_TIME_ONESHOT), 0u);
    HOST_timefailsetevent(false);
    HostTimeCaps caps{};
    EXPECT_EQ(HOST_timegetdevcaps(&caps), HOST_TIMERR_NOERROR);
    EXPECT_EQ(caps.period_min, 1u);
    EXPECT_EQ(HOST_timebeginperiod(1), HOST_TIMERR_NOERROR);
    EXPECT_EQ(HOST_timeendperiod(1), HOST_TIMERR_NOERROR);
}

} // namespace
