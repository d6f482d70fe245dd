// Threads, events, the critical-section pool and page memory.
#include "host/clock.h"
#include "host/memory.h"
#include "platform/thrd.h"
#include "platform/tick.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <vector>

namespace {

void join(ThreadRecord& record)
{
    ASSERT_TRUE(HOST_threadwait(record.handle, HOST_INFINITE));
    HOST_threadclose(record.handle);
}

TEST(Thrd, PriorityLevels)
{
    const struct {
        int32_t level;
        int priority;
    } table[] = {
        {-3, HOST_PRIORITY_IDLE},         {-2, HOST_PRIORITY_LOWEST},      {-1, HOST_PRIORITY_BELOW_NORMAL},
        {0, HOST_PRIORITY_NORMAL},        {1, HOST_PRIORITY_ABOVE_NORMAL}, {2, HOST_PRIORITY_HIGHEST},
        {3, HOST_PRIORITY_TIME_CRITICAL}, {7, HOST_PRIORITY_NORMAL},       {-4, HOST_PRIORITY_NORMAL},
    };
    for (const auto& row : table)
        EXPECT_EQ(THRD_prioritylevel(row.level), row.priority) << row.level;
}

std::atomic<void*> g_self{nullptr};
std::atomic<int> g_onmain{-1};
std::atomic<int> g_onself{-1};
ThreadRecord g_record;

uint32_t record_self(void* self)
{
    g_self = self;
    g_onmain = THRD_iscurrent(nullptr);
    g_onself = THRD_iscurrent(&g_record);
    return 5;
}

TEST(Thrd, StartFillsTheRecordAndPassesTheRoutine)
{
    EXPECT_EQ(THRD_iscurrent(nullptr), 1); // the test thread is the first user of the layer
    EXPECT_EQ(THRD_iscurrent(THRD_ANY), 1);
    ASSERT_EQ(THRD_start(record_self, 0, 2, 0, &g_record), 1);
    EXPECT_EQ(g_record.stack_size, 0u);
    EXPECT_EQ(g_record.level, 2);
    EXPECT_EQ(g_record.zero, 0u);
    EXPECT_EQ(g_record.id, HOST_threadid(g_record.handle));
    EXPECT_EQ(HOST_threadpriority(g_record.handle), HOST_PRIORITY_HIGHEST);
    EXPECT_EQ(THRD_getlevel(&g_record), 2);
    HostThread* handle = g_record.handle;
    ASSERT_TRUE(HOST_threadwait(handle, HOST_INFINITE));
    uint32_t code = 99;
    EXPECT_TRUE(HOST_threadended(handle, &code));
    EXPECT_EQ(code, 0u); // the routine's result is not the exit code
    HOST_threadclose(handle);
    EXPECT_EQ(g_self.load(), reinterpret_cast<void*>(record_self));
    EXPECT_EQ(g_onmain.load(), 0);
    EXPECT_EQ(g_onself.load(), 1);
    EXPECT_EQ(THRD_iscurrent(&g_record), 0);
}

uint32_t add_value(void* value)
{
    static_cast<std::atomic<int>*>(value)->fetch_add(1);
    return 0;
}

TEST(Thrd, StartWithHandsOverTheValue)
{
    std::atomic<int> counter{0};
    ThreadRecord record{};
    ASSERT_EQ(THRD_startwith(add_value, &counter, 0, -1, 0, &record), 1);
    join(record);
    EXPECT_EQ(counter.load(), 1);
    EXPECT_EQ(record.level, -1);
}

TEST(Thrd, TickWaitsFollowTheTickRate)
{
    if (!HOST_clockisvirtual()) GTEST_SKIP() << "needs PIGSKIN_CLOCK=virtual";
    uint32_t saved = TICK_rate;
    TICK_rate = 0; // a stopped timer counts as 100 ticks a second
    uint32_t start = HOST_tickcount();
    THRD_sleepticks(3);
    EXPECT_EQ(HOST_tickcount() - start, 30u);

    TICK_rate = 50;
    EventHandle event = EVT_create();
    start = HOST_tickcount();
    EXPECT_EQ(EVT_waitticks(event, 2), 0);
    EXPECT_EQ(HOST_tickcount() - start, 40u);
    EVT_set(event);
    EXPECT_EQ(EVT_waitticks(event, 2), 1);
    EVT_close(event);
    TICK_rate = saved;
}

TEST(Evt, PollWaitAnyAndReset)
{
    EventHandle automatic = EVT_create();
    EventHandle manual = EVT_createmanual();
    EXPECT_EQ(EVT_poll(automatic), 0);
    EVT_setrec(nullptr, automatic);
    EXPECT_EQ(EVT_poll(automatic), 1);
    EXPECT_EQ(EVT_poll(automatic), 0); // an auto-reset event is taken by the poll

    EVT_set(manual);
    EXPECT_EQ(EVT_poll(manual), 1);
    EXPECT_EQ(EVT_poll(manual), 1);
    EVT_reset(manual);
    EXPECT_EQ(EVT_poll(manual), 0);

    EventHandle both[] = {automatic, manual};
    EXPECT_EQ(EVT_waitanytimeout(2, both, 0), nullptr);
    EVT_set(manual);
    EXPECT_EQ(EVT_waitanytimeout(2, both, 0), manual);
    EventHandle signalled = nullptr;
    EXPECT_EQ(EVT_waitany(2, both, &signalled), 1);
    EXPECT_EQ(signalled, manual);
    EXPECT_EQ(EVT_wait(manual), HOST_WAIT_OBJECT_0);
    EXPECT_EQ(EVT_waitany(0, both, &signalled), -1);

    EVT_close(automatic);
    EVT_setclose(manual);
}

// Ends itself through THRD_kill; the flag after it is never reached.
std::atomic<int> g_afterkill{0};
uint32_t killself(void*)
{
    THRD_kill(const_cast<ThreadRecord*>(THRD_ANY));
    g_afterkill = 1;
    return 0;
}

TEST(Thrd, KillEndsTheCallingThreadAndIgnoresRecordsWithoutAThread)
{
    ThreadRecord record = {};
    ASSERT_EQ(THRD_start(killself, 0, 0, 0, &record), 1);
    ASSERT_TRUE(HOST_threadwait(record.handle, HOST_INFINITE));
    uint32_t code = 99;
    EXPECT_TRUE(HOST_threadended(record.handle, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(g_afterkill.load(), 0);
    HOST_threadclose(record.handle);
    ThreadRecord empty = {};
    THRD_kill(&empty);
    THRD_kill(nullptr);
    EXPECT_EQ(empty.handle, nullptr);
}

uint32_t waitevent(void* value)
{
    EVT_wait(static_cast<EventHandle>(value));
    return 0;
}

TEST(Evt, PulseReleasesAWaiterAndLeavesTheEventReset)
{
    EventHandle event = EVT_createmanual();
    ThreadRecord record = {};
    ASSERT_EQ(THRD_startwith(waitevent, event, 0, 0, 0, &record), 1);
    // A pulse with nobody waiting yet is lost: pulse until the waiter is gone.
    while (!HOST_threadwait(record.handle, 1))
        EVT_pulse(event);
    HOST_threadclose(record.handle);
    EXPECT_EQ(EVT_poll(event), 0) << "a pulse never leaves the event set";
    EVT_pulse(nullptr);
    EVT_close(event);
}

// Takes sections until the pool is empty, so the next take must refill it.
std::vector<CriticalSection*> drain_pool()
{
    std::vector<CriticalSection*> taken;
    while (CS_freecount() > 0)
        taken.push_back(CS_take());
    return taken;
}

TEST(CsPool, RefillMapsOnePageOfNodes)
{
    std::vector<CriticalSection*> taken = drain_pool();
    CriticalSection* section = CS_take();
    ASSERT_NE(section, nullptr);
    // 32-byte nodes: one 4 KB page holds 128, one of which was just taken.
    EXPECT_EQ(CS_freecount(), HOST_pagesize() / 32 - 1);
    CS_enter(section);
    CS_enter(section); // recursive
    CS_leave(section);
    CS_leave(section);
    CS_give(section);
    uint32_t free_now = CS_freecount();
    CS_give(section); // a second give is ignored
    CS_give(nullptr);
    EXPECT_EQ(CS_freecount(), free_now);
    for (CriticalSection* s : taken)
        CS_give(s);
}

TEST(CsPool, PreallocMapsAPageBeforeTheFirstTake)
{
    std::vector<CriticalSection*> taken = drain_pool();
    CS_prealloc();
    EXPECT_EQ(CS_freecount(), HOST_pagesize() / 32);
    for (CriticalSection* s : taken)
        CS_give(s);
}

TEST(CsPool, FourThreadsTakeAndGive)
{
    struct Shared {
        std::mutex mutex;
        std::set<CriticalSection*> live;
        std::atomic<int> duplicates{0};
        std::atomic<int> failures{0};
    };
    static Shared shared;
    static auto worker = [](void*) -> uint32_t {
        for (int round = 0; round < 300; ++round) {
            CriticalSection* held[6];
            for (CriticalSection*& s : held) {
                s = CS_take();
                if (!s) {
                    shared.failures++;
                    continue;
                }
                CS_enter(s);
                std::lock_guard<std::mutex> hold(shared.mutex);
                if (!shared.live.insert(s).second) shared.duplicates++;
            }
            for (CriticalSection* s : held) {
                if (!s) continue;
                {
                    std::lock_guard<std::mutex> hold(shared.mutex);
                    shared.live.erase(s);
                }
                CS_leave(s);
                CS_give(s);
            }
        }
        return 0;
    };
    uint32_t before = CS_freecount();
    ThreadRecord records[4]{};
    auto entry = [](void* self) -> uint32_t { return worker(self); };
    for (ThreadRecord& record : records)
        ASSERT_EQ(THRD_start(entry, 0, 0, 0, &record), 1);
    for (ThreadRecord& record : records)
        join(record);
    EXPECT_EQ(shared.duplicates.load(), 0);
    EXPECT_EQ(shared.failures.load(), 0);
    uint32_t after = CS_freecount();
    ASSERT_GE(after, before);
    EXPECT_EQ((after - before) % (HOST_pagesize() / 32), 0u); // only whole batches were added
}

TEST(Page, AllocRoundsToWholePages)
{
    uint32_t bytes = 1;
    void* page = PAGE_alloc(&bytes);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(bytes, HOST_pagesize());
    static_cast<unsigned char*>(page)[bytes - 1] = 0xAA;
    PAGE_free(page);

    bytes = HOST_pagesize() + 1;
    page = PAGE_alloc(&bytes);
    EXPECT_EQ(bytes, 2 * HOST_pagesize());
    PAGE_free(page);

    bytes = 0;
    EXPECT_EQ(PAGE_alloc(&bytes), nullptr);
    bytes = 0xFFFFFFFFu;
    EXPECT_EQ(PAGE_alloc(&bytes), nullptr); // does not fit once rounded
}

} // namespace
