// Tests of host threads: suspended creation, the end of a thread, the suspend
// gate, thread message queues, the last-error word and recursive locks.
#include "host/thread.h"
#include "hosttest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

using hosttest::eventually;
using hosttest::TestThread;

// The second argument of TestThread asks for a suspended thread, which must exist and have an id
// before its function has run.
TEST(Thread, CreatedSuspendedRunsOnlyAfterResume)
{
    std::atomic<bool> ran{false};
    TestThread thread(
        [&ran] {
            ran = true;
            return 17u;
        },
        true);
    ASSERT_NE(thread.handle(), nullptr);
    EXPECT_TRUE(HOST_threadexists(thread.id()));
    // A wait of 0 doesn't block; false says the thread has not ended.
    EXPECT_FALSE(HOST_threadwait(thread.handle(), 0));
    EXPECT_FALSE(ran);
    HOST_threadresume(thread.handle());
    EXPECT_EQ(thread.join(), 17u);
    EXPECT_TRUE(ran);
    // The id is no longer known once the thread has ended and been joined.
    EXPECT_FALSE(HOST_threadexists(thread.id()));
}

TEST(Thread, ExitUnwindsTheThreadAndGivesItsCode)
{
    // The destructor sets the flag, so it shows whether the thread's stack was unwound or the
    // thread was just cut off.
    struct Marker {
        std::atomic<bool>* unwound;
        ~Marker() { *unwound = true; }
    };
    std::atomic<bool> unwound{false};
    std::atomic<bool> after{false};
    TestThread thread([&] {
        Marker marker{&unwound};
        // Control doesn't come back from this call: after stays false, and join gives 7, not the 0
        // returned below.
        HOST_threadexit(7);
        after = true;
        return 0u;
    });
    EXPECT_EQ(thread.join(), 7u);
    EXPECT_TRUE(unwound);
    EXPECT_FALSE(after);
}

TEST(Thread, IdentifiersAndPrioritiesAreKept)
{
    uint32_t main_id = HOST_currentthreadid();
    EXPECT_NE(main_id, 0u);
    EXPECT_EQ(HOST_currentthread(), HOST_currentthread());
    EXPECT_EQ(HOST_threadid(HOST_currentthread()), main_id);

    std::atomic<uint32_t> inner_id{0};
    // Created suspended so that the priority is set and read back before the thread's function
    // starts.
    TestThread thread(
        [&inner_id] {
            inner_id = HOST_currentthreadid();
            return 0u;
        },
        true);
    HOST_threadsetpriority(thread.handle(), HOST_PRIORITY_HIGHEST);
    EXPECT_EQ(HOST_threadpriority(thread.handle()), HOST_PRIORITY_HIGHEST);
    HOST_threadresume(thread.handle());
    thread.join();
    EXPECT_EQ(inner_id.load(), thread.id());
    EXPECT_NE(inner_id.load(), main_id);
}

// The new thread must see 0, not the 5 set here, and its own 9 must not reach this thread.
TEST(Thread, LastErrorIsPerThread)
{
    HOST_setlasterror(5);
    TestThread thread([] {
        uint32_t seen = HOST_lasterror();
        HOST_setlasterror(9);
        return seen;
    });
    EXPECT_EQ(thread.join(), 0u);
    EXPECT_EQ(HOST_lasterror(), 5u);
}

// The worker counts its steps; each step holds the lock and waits for the
// test's go, then the worker passes its gate.
TEST(Thread, SuspendTakesEffectAtTheGateNeverInsideALock)
{
    HostLock lock;
    HOST_lockinit(&lock);
    // Both events must clear when a wait takes them. If inside stayed set, the second wait for it
    // below would pass on the first step's signal.
    HostEvent* inside = HOST_eventcreate(false, false);
    HostEvent* go = HOST_eventcreate(false, false);
    std::atomic<int> steps{0};
    std::atomic<bool> stop{false};
    TestThread worker([&] {
        while (!stop) {
            HOST_lockenter(&lock);
            HOST_eventset(inside);
            HOST_eventwait(go, HOST_INFINITE);
            ++steps;
            HOST_lockleave(&lock);
            // The gate comes after the lock is left, so a worker held here can't block others that
            // want the lock.
            HOST_suspendgate();
        }
        return 0u;
    });

    // Once inside is set the worker holds the lock and can't get past go, so the suspends below
    // land at a known point of its step.
    ASSERT_EQ(HOST_eventwait(inside, HOST_INFINITE), HOST_WAIT_OBJECT_0);
    HOST_threadsuspend(worker.handle());
    HOST_threadsuspend(worker.handle()); // counts nest
    EXPECT_FALSE(HOST_threadatgate(worker.handle()));
    HOST_eventset(go); // the suspended worker still finishes its step
    // The worker reaches the gate in its own time after go, so the test polls for it.
    ASSERT_TRUE(eventually([&] { return HOST_threadatgate(worker.handle()); }));
    EXPECT_EQ(steps.load(), 1);
    ASSERT_TRUE(HOST_locktry(&lock)); // held at the gate, it holds no lock
    HOST_lockleave(&lock);

    // Two suspends made the count 2. This takes it to 1 and the worker stays at the gate; the
    // resume below takes it to 0 and the second step begins.
    HOST_threadunsuspend(worker.handle());
    EXPECT_TRUE(HOST_threadatgate(worker.handle()));
    HOST_threadresume(worker.handle()); // resume takes back a suspend too
    ASSERT_EQ(HOST_eventwait(inside, HOST_INFINITE), HOST_WAIT_OBJECT_0);
    EXPECT_FALSE(HOST_threadatgate(worker.handle()));

    // stop must be set before go. The other way round, the worker could find stop still false,
    // start a third step and wait for a go that never comes, and join would hang.
    stop = true;
    HOST_eventset(go);
    worker.join();
    EXPECT_EQ(steps.load(), 2);
    HOST_suspendgate(); // not suspended: passes at once
    HOST_eventclose(inside);
    HOST_eventclose(go);
    HOST_lockdelete(&lock);
}

TEST(Thread, MessagesArriveInOrderWhileTheThreadLives)
{
    HostEvent* posted = HOST_eventcreate(false, false);
    std::vector<HostThreadMsg> seen;
    TestThread thread([&] {
        // Waiting here keeps the thread alive until the three posts are made; a post to an ended
        // thread fails, as checked below.
        HOST_eventwait(posted, HOST_INFINITE);
        HostThreadMsg msg;
        // A peek takes the oldest message and gives false on an empty queue, which ends the loop.
        // seen needs no lock, as the test reads it after the join.
        while (HOST_threadpeek(&msg))
            seen.push_back(msg);
        return 0u;
    });
    // Sends 1044, 1045 and 1046 with lparam 0, -1 and -2, so a lost sign or a changed order would
    // show.
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(HOST_threadpost(thread.id(), 1044 + i, i, -static_cast<intptr_t>(i)));
    HOST_eventset(posted);
    thread.join();
    ASSERT_EQ(seen.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].message, 1044 + i);
        EXPECT_EQ(seen[i].wparam, i);
        EXPECT_EQ(seen[i].lparam, -static_cast<intptr_t>(i));
    }
    EXPECT_FALSE(HOST_threadpost(thread.id(), 1044, 0, 0));
    EXPECT_FALSE(HOST_threadpost(0, 1044, 0, 0));
    HOST_eventclose(posted);

    HostThreadMsg msg;
    // A thread can post to itself. The first peek removes the message, so the second finds
    // nothing.
    EXPECT_TRUE(HOST_threadpost(HOST_currentthreadid(), 1025, 1, 2));
    ASSERT_TRUE(HOST_threadpeek(&msg));
    EXPECT_EQ(msg.message, 1025u);
    EXPECT_FALSE(HOST_threadpeek(&msg));
}

TEST(Thread, LocksAreRecursiveAndExclusive)
{
    HostLock lock;
    HOST_lockinit(&lock);
    HOST_lockenter(&lock);
    // The owner gets in a second time, so the lock is now held twice and needs the two leaves
    // below before another thread can have it.
    EXPECT_TRUE(HOST_locktry(&lock));
    TestThread other([&lock] { return HOST_locktry(&lock) ? 1u : 0u; });
    EXPECT_EQ(other.join(), 0u);
    HOST_lockleave(&lock);
    HOST_lockleave(&lock);
    TestThread after([&lock] {
        bool taken = HOST_locktry(&lock);
        // The thread that took the lock has to give it back before it ends, as the lock is deleted
        // after the join.
        if (taken) HOST_lockleave(&lock);
        return taken ? 1u : 0u;
    });
    EXPECT_EQ(after.join(), 1u);
    HOST_lockdelete(&lock);
}

} // namespace
