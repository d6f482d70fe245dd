// Tests of host events: pulses reach only current waiters, an auto-reset
// signal wakes exactly one waiter, and waits on several events.
#include "host/thread.h"
#include "hosttest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

using hosttest::eventually;
using hosttest::TestThread;

// Starts count threads that each wait on the event without a time limit and
// count themselves in woken when released.
std::vector<std::unique_ptr<TestThread>> start_waiters(HostEvent* event, int count, std::atomic<int>* woken)
{
    // The threads may not be waiting yet on return, so callers poll HOST_eventwaiters before they
    // signal; a pulse sent too early would be lost. The event and the counter must outlive the
    // threads.
    std::vector<std::unique_ptr<TestThread>> threads;
    for (int i = 0; i < count; ++i)
        threads.push_back(std::make_unique<TestThread>([event, woken] {
            uint32_t result = HOST_eventwait(event, HOST_INFINITE);
            // Counted before the thread ends, so after a join the count includes it.
            ++*woken;
            return result;
        }));
    return threads;
}

TEST(Event, ManualPulseWakesEveryCurrentWaiterButNoLaterOne)
{
    // The first argument selects manual reset, the second the initial state, here clear.
    HostEvent* event = HOST_eventcreate(true, false);
    std::atomic<int> woken{0};
    auto current = start_waiters(event, 3, &woken);
    ASSERT_TRUE(eventually([&] { return HOST_eventwaiters(event) == 3; }));

    HOST_eventpulse(event);
    // Checked without polling: the pulse itself takes the waiters off the event before it returns.
    EXPECT_EQ(HOST_eventwaiters(event), 0u);
    for (auto& thread : current)
        EXPECT_EQ(thread->join(), HOST_WAIT_OBJECT_0);
    EXPECT_EQ(woken.load(), 3);

    // The pulse left the event clear: a later waiter blocks.
    EXPECT_EQ(HOST_eventwait(event, 0), HOST_WAIT_TIMEOUT);
    auto later = start_waiters(event, 1, &woken);
    ASSERT_TRUE(eventually([&] { return HOST_eventwaiters(event) == 1; }));
    // Still 3, so the new thread is blocked and was not let through by the earlier pulse.
    EXPECT_EQ(woken.load(), 3);
    // Releases the last thread, which has no time limit and would otherwise never be joined.
    HOST_eventset(event);
    EXPECT_EQ(later[0]->join(), HOST_WAIT_OBJECT_0);
    HOST_eventclose(event);
}

TEST(Event, PulseWithoutWaitersIsLost)
{
    // Neither kind of event may remember a pulse.
    for (bool manual : {true, false}) {
        HostEvent* event = HOST_eventcreate(manual, false);
        HOST_eventpulse(event);
        EXPECT_EQ(HOST_eventwait(event, 0), HOST_WAIT_TIMEOUT) << "manual " << manual;
        HOST_eventset(event);
        HOST_eventpulse(event); // also clears a set event
        EXPECT_EQ(HOST_eventwait(event, 0), HOST_WAIT_TIMEOUT) << "manual " << manual;
        HOST_eventclose(event);
    }
}

TEST(Event, AutoResetSetAndPulseWakeExactlyOneWaiter)
{
    HostEvent* event = HOST_eventcreate(false, false);
    std::atomic<int> woken{0};
    auto waiters = start_waiters(event, 3, &woken);
    ASSERT_TRUE(eventually([&] { return HOST_eventwaiters(event) == 3; }));

    HOST_eventset(event);
    // The waiter count drops within the set call, from 3 to 2, but woken is raised by the released
    // thread in its own time and has to be polled.
    EXPECT_EQ(HOST_eventwaiters(event), 2u);
    ASSERT_TRUE(eventually([&] { return woken == 1; }));
    // The signal went to that waiter; none is left in the event.
    EXPECT_EQ(HOST_eventwait(event, 0), HOST_WAIT_TIMEOUT);
    EXPECT_EQ(HOST_eventwaiters(event), 2u);

    // With two threads waiting, a pulse on an auto-reset event releases one, not both as it would
    // on a manual one.
    HOST_eventpulse(event);
    EXPECT_EQ(HOST_eventwaiters(event), 1u);
    ASSERT_TRUE(eventually([&] { return woken == 2; }));

    // The third signal for the third thread; the joins below can finish only because each thread
    // has had its own.
    HOST_eventset(event);
    for (auto& thread : waiters)
        EXPECT_EQ(thread->join(), HOST_WAIT_OBJECT_0);
    EXPECT_EQ(woken.load(), 3);
    HOST_eventclose(event);
}

TEST(Event, SetStateStaysUntilTakenOrReset)
{
    // Created set, so the first wait succeeds at once and takes the signal, and the second finds
    // nothing.
    HostEvent* automatic = HOST_eventcreate(false, true);
    EXPECT_EQ(HOST_eventwait(automatic, 0), HOST_WAIT_OBJECT_0);
    EXPECT_EQ(HOST_eventwait(automatic, 0), HOST_WAIT_TIMEOUT);
    HOST_eventset(automatic);
    HOST_eventset(automatic); // signals do not add up
    EXPECT_EQ(HOST_eventwait(automatic, 0), HOST_WAIT_OBJECT_0);
    EXPECT_EQ(HOST_eventwait(automatic, 0), HOST_WAIT_TIMEOUT);
    HOST_eventclose(automatic);

    HostEvent* manual = HOST_eventcreate(true, false);
    HOST_eventset(manual);
    EXPECT_EQ(HOST_eventwait(manual, 0), HOST_WAIT_OBJECT_0);
    // A wait leaves a manual event set; only the reset below clears it.
    EXPECT_EQ(HOST_eventwait(manual, 0), HOST_WAIT_OBJECT_0);
    HOST_eventreset(manual);
    EXPECT_EQ(HOST_eventwait(manual, 0), HOST_WAIT_TIMEOUT);
    HOST_eventclose(manual);
}

TEST(Event, WaitAnyGivesTheFirstSignalledAndTakesOnlyIt)
{
    // Events 0 and 1 reset automatically, event 2 is manual.
    HostEvent* events[3] = {HOST_eventcreate(false, false), HOST_eventcreate(false, false),
                            HOST_eventcreate(true, false)};
    EXPECT_EQ(HOST_eventwaitany(3, events, 0), HOST_WAIT_TIMEOUT);
    // Event 2 is set before event 1, yet the first wait reports 1: the place in the array decides,
    // not the order of setting. That wait takes event 1 and leaves event 2 for the next.
    HOST_eventset(events[2]);
    HOST_eventset(events[1]);
    EXPECT_EQ(HOST_eventwaitany(3, events, 0), HOST_WAIT_OBJECT_0 + 1);
    EXPECT_EQ(HOST_eventwaitany(3, events, 0), HOST_WAIT_OBJECT_0 + 2);
    EXPECT_EQ(HOST_eventwaitany(3, events, 0), HOST_WAIT_OBJECT_0 + 2); // manual stays set
    // Without this the thread below would return at once with index 2 instead of blocking.
    HOST_eventreset(events[2]);

    // A waiter blocked on all three is released by the one set later.
    TestThread waiter([&events] { return HOST_eventwaitany(3, events, HOST_INFINITE); });
    ASSERT_TRUE(eventually([&] { return HOST_eventwaiters(events[0]) == 1; }));
    HOST_eventset(events[0]);
    EXPECT_EQ(waiter.join(), HOST_WAIT_OBJECT_0 + 0);
    // The released thread must be gone from the events that did not fire as well, before they are
    // closed.
    for (HostEvent* event : events) {
        EXPECT_EQ(HOST_eventwaiters(event), 0u);
        HOST_eventclose(event);
    }
}

TEST(Event, NullEventsFail)
{
    EXPECT_EQ(HOST_eventwait(nullptr, 0), HOST_WAIT_FAILED);
    // The first event is already set, so a wait that looked at it alone would succeed; the null
    // entry must still fail the whole call.
    HostEvent* events[2] = {HOST_eventcreate(false, true), nullptr};
    EXPECT_EQ(HOST_eventwaitany(2, events, 0), HOST_WAIT_FAILED);
    // An empty list is an error, not a timeout.
    EXPECT_EQ(HOST_eventwaitany(0, events, 0), HOST_WAIT_FAILED);
    // There is no result to check; the call only has to return.
    HOST_eventset(nullptr);
    HOST_eventclose(events[0]);
}

} // namespace
