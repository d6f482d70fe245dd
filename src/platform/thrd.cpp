// Threads, events, the critical-section pool and page memory over the host's
// thread services.
#include "platform/thrd.h"

#include "host/clock.h"
#include "host/memory.h"
#include "platform/tick.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>

namespace {

// ---- the main (game) thread -------------------------------------------------

std::once_flag g_mainonce;
uint32_t g_mainid = 0;
HostThread* g_mainhandle = nullptr;

// The first thread that uses the layer is the game thread, which starts every
// worker thread.
void thrd_firstuse()
{
    // Threads that arrive together wait here until both fields are written, so THRD_iscurrent can
    // read g_mainid afterwards without a lock.
    std::call_once(g_mainonce, [] {
        g_mainid = HOST_currentthreadid();
        g_mainhandle = HOST_currentthread();
    });
}

// One row of a table read both ways: level to host priority in THRD_prioritylevel, and back again
// in THRD_getlevel.
struct PriorityStep {
    int32_t level;
    int priority;
};

constexpr PriorityStep kPriorities[] = {
    {-3, HOST_PRIORITY_IDLE},         {-2, HOST_PRIORITY_LOWEST},      {-1, HOST_PRIORITY_BELOW_NORMAL},
    {0, HOST_PRIORITY_NORMAL},        {1, HOST_PRIORITY_ABOVE_NORMAL}, {2, HOST_PRIORITY_HIGHEST},
    {3, HOST_PRIORITY_TIME_CRITICAL},
};

// The thread argument is the routine's own address, so the routine is called through it and also
// receives it. Its result is dropped.
uint32_t thrd_routine(void* routine)
{
    reinterpret_cast<ThreadRoutine>(routine)(routine);
    return 0;
}

// Lives on the stack of THRD_startwith, so the new thread may read it only until it sets taken.
struct StartWith {
    uint32_t (*routine)(void* value);
    void* value;
    HostEvent* taken;
};

uint32_t thrd_routinewith(void* arg)
{
    StartWith* start = static_cast<StartWith*>(arg);
    uint32_t (*routine)(void*) = start->routine;
    void* value = start->value;
    // Once this is set the starter may return and its stack frame is gone, so both fields are
    // copied out first and start is not touched again.
    HOST_eventset(start->taken);
    routine(value);
    return 0;
}

// Starts a thread suspended, so that it never runs at the default priority.
int thrd_create(HostThreadRoutine entry, void* arg, uint32_t stack_size, int32_t level, ThreadRecord* record)
{
    // Must come before the new thread exists, or a worker could be the first one in and be
    // recorded as the game thread.
    thrd_firstuse();
    HostThread* thread = HOST_threadcreate(entry, arg, stack_size, true);
    if (!thread) return 0;
    // Filled in while the thread is still suspended, so a routine that looks at its own record
    // finds the handle and id in place.
    if (record) {
        record->handle = thread;
        record->stack_size = stack_size;
        record->level = level;
        record->zero = 0;
        record->id = HOST_threadid(thread);
    }
    HOST_threadsetpriority(thread, THRD_prioritylevel(level));
    HOST_threadresume(thread);
    HOST_yield();
    return 1;
}

// Timer ticks to milliseconds at the tick timer's rate (100 a second while it
// is stopped).
uint32_t thrd_tickstoms(uint32_t ticks)
{
    // Read once into a local: the tick timer may zero the rate at any moment, and a second read
    // could divide by zero.
    uint32_t rate = TICK_rate.load();
    if (rate == 0) rate = 100;
    // At 100 a second 5 ticks give 50 ms; at 300 a second 1 tick gives 3, the remainder dropped.
    // The product needs 64 bits from 4294968 ticks up.
    uint64_t ms = static_cast<uint64_t>(ticks) * 1000 / rate;
    // A very long wait stops one short of HOST_INFINITE, so it stays a finite timeout.
    return ms >= HOST_INFINITE ? HOST_INFINITE - 1 : static_cast<uint32_t>(ms);
}

} // namespace

int THRD_prioritylevel(int32_t level)
{
    for (const PriorityStep& step : kPriorities)
        if (step.level == level) return step.priority;
    return HOST_PRIORITY_NORMAL;
}

int THRD_start(ThreadRoutine routine, uint32_t stack_size, int32_t level, uint32_t, ThreadRecord* record)
{
    if (!routine) return 0;
    return thrd_create(thrd_routine, reinterpret_cast<void*>(routine), stack_size, level, record);
}

int THRD_startwith(uint32_t (*routine)(void* value), void* value, uint32_t stack_size, int32_t level, uint32_t,
                   ThreadRecord* record)
{
    if (!routine) return 0;
    // The start record lives on this stack, so wait until the thread has
    // copied it out.
    StartWith start{routine, value, HOST_eventcreate(true, false)};
    if (!start.taken) return 0;
    int started = thrd_create(thrd_routinewith, &start, stack_size, level, record);
    // Only a thread that started will set the event; waiting after a failed start would never end.
    if (started) HOST_eventwait(start.taken, HOST_INFINITE);
    HOST_eventclose(start.taken);
    return started;
}

int THRD_iscurrent(const ThreadRecord* record)
{
    thrd_firstuse();
    // Tested before the record is read, since THRD_ANY is the address -1 and not a real record. A
    // null record below means the game thread.
    if (record == THRD_ANY) return 1;
    uint32_t id = record ? record->id : g_mainid;
    return id == HOST_currentthreadid() ? 1 : 0;
}

void THRD_sleep(uint32_t ms)
{
    HOST_sleep(ms);
}

uint32_t THRD_lasterror()
{
    return HOST_lasterror();
}

void THRD_setlasterror(uint32_t code)
{
    HOST_setlasterror(code);
}

// Threads cannot be cut off from outside here: a killed thread is suspended,
// which stops it at its next suspend gate, and its handle is released.
void THRD_kill(ThreadRecord* record)
{
    if (record == THRD_ANY || (record && record->id == HOST_currentthreadid())) HOST_threadexit(0);
    if (!record || !record->handle) return;
    HOST_threadsuspend(record->handle);
    HOST_threadclose(record->handle);
    // With the handle cleared, a second kill returns early and THRD_getlevel gives 0.
    record->handle = nullptr;
}

// Asks the host for the present priority and does not use record->level. A missing thread or a
// priority outside the table gives 0, the same as normal.
int32_t THRD_getlevel(const ThreadRecord* record)
{
    if (!record || !record->handle) return 0;
    int priority = HOST_threadpriority(record->handle);
    for (const PriorityStep& step : kPriorities)
        if (step.priority == priority) return step.level;
    return 0;
}

void THRD_sleepticks(uint32_t ticks)
{
    HOST_sleep(thrd_tickstoms(ticks));
}

void THRD_exit()
{
    HOST_threadexit(0);
}

// ---- events -------------------------------------------------------------------

EventHandle EVT_create()
{
    return HOST_eventcreate(false, false);
}

EventHandle EVT_createmanual()
{
    return HOST_eventcreate(true, false);
}

void EVT_set(EventHandle event)
{
    if (event) HOST_eventset(event);
}

void EVT_setrec(const ThreadRecord*, EventHandle event)
{
    EVT_set(event);
}

void EVT_pulse(EventHandle event)
{
    if (event) HOST_eventpulse(event);
}

void EVT_setclose(EventHandle event)
{
    if (!event) return;
    HOST_eventset(event);
    HOST_eventclose(event);
}

uint32_t EVT_wait(EventHandle event)
{
    // A null event fails at once, where an endless wait could never be satisfied.
    if (!event) return HOST_WAIT_FAILED;
    return HOST_eventwait(event, HOST_INFINITE);
}

void EVT_close(EventHandle event)
{
    if (event) HOST_eventclose(event);
}

void EVT_reset(EventHandle event)
{
    if (event) HOST_eventreset(event);
}

int EVT_poll(EventHandle event)
{
    return event && HOST_eventwait(event, 0) == HOST_WAIT_OBJECT_0 ? 1 : 0;
}

int EVT_waitticks(EventHandle event, uint32_t ticks)
{
    return event && HOST_eventwait(event, thrd_tickstoms(ticks)) == HOST_WAIT_OBJECT_0 ? 1 : 0;
}

int EVT_waitany(uint32_t count, const EventHandle* handles, EventHandle* signalled)
{
    if (count == 0 || !handles) return -1;
    uint32_t result = HOST_eventwaitany(count, handles, HOST_INFINITE);
    // Only the count values from HOST_WAIT_OBJECT_0 up are indexes: with 3 handles, offsets 0 to
    // 2. Anything above is a failure and must not index the array.
    if (result >= HOST_WAIT_OBJECT_0 + count) return -1;
    uint32_t index = result - HOST_WAIT_OBJECT_0;
    if (signalled) *signalled = handles[index];
    return static_cast<int>(index);
}

EventHandle EVT_waitanytimeout(uint32_t count, const EventHandle* handles, uint32_t ms)
{
    if (count == 0 || !handles) return nullptr;
    uint32_t result = HOST_eventwaitany(count, handles, ms);
    // A timeout and a failure both end here, so the caller cannot tell them apart.
    if (result >= HOST_WAIT_OBJECT_0 + count) return nullptr;
    return handles[result - HOST_WAIT_OBJECT_0];
}

// ---- the critical-section pool ----------------------------------------------

namespace {

constexpr uint32_t kFreeTag = 0x46524545; // 'FREE'
// The pool's batch arithmetic counts nodes of this size, whatever a node
// takes in memory here.
constexpr uint32_t kNodeBytes = 32;
constexpr uint32_t kFirstBatch = 32;

// The section comes first so that CS_give can turn a section's address back into its node. The
// link matters only while the node is free; the tag tells whether it is.
struct CsNode {
    alignas(HostLock) unsigned char section[sizeof(HostLock)];
    CsNode* next;
    uint32_t tag;
};
static_assert(offsetof(CsNode, section) == 0, "a section's address is its node's address");

// Guards the free list, its count and the batch size, which change together.
std::mutex g_poollock;
CsNode* g_freelist = nullptr;
uint32_t g_freecount = 0;
uint32_t g_batch = kFirstBatch;

// Works in 64 bits so that rounding up cannot wrap. With 4096-byte pages 5000 becomes 8192, while
// 0xFFFFF001 would become 2^32, so fits is false and the result must not be used.
uint32_t page_roundup(uint32_t bytes, bool* fits)
{
    uint32_t page = HOST_pagesize();
    uint64_t rounded = (static_cast<uint64_t>(bytes) + page - 1) / page * page;
    *fits = rounded <= 0xFFFFFFFFu;
    return static_cast<uint32_t>(rounded);
}

// Adds one batch of free nodes; the caller holds the pool lock.
bool cs_refill()
{
    bool fits = false;
    // With 4096-byte pages the first batch asks for 32 * 32 = 1024 bytes, which round up to 4096
    // and give 128 nodes. Later batches start from 128 and stay there.
    uint32_t count = page_roundup(g_batch * kNodeBytes, &fits) / kNodeBytes;
    if (!fits || count == 0) return false;
    // The allocation uses the true node size, which may differ from kNodeBytes.
    uint64_t real_bytes = static_cast<uint64_t>(count) * sizeof(CsNode);
    if (real_bytes > 0xFFFFFFFFu) return false;
    uint32_t bytes = static_cast<uint32_t>(real_bytes);
    unsigned char* page = static_cast<unsigned char*>(PAGE_alloc(&bytes));
    if (!page) return false;
    // Stored only after the allocation succeeded, so a failed refill leaves the pool as it was.
    g_batch = count;
    // Runs from the last node to the first, so the list hands nodes out in rising address order.
    for (uint32_t i = count; i-- > 0;) {
        CsNode* node = new (page + i * sizeof(CsNode)) CsNode{};
        node->tag = kFreeTag;
        node->next = g_freelist;
        g_freelist = node;
    }
    g_freecount += count;
    return true;
}

HostLock* cs_section(CsNode* node)
{
    return std::launder(reinterpret_cast<HostLock*>(node->section));
}

} // namespace

CriticalSection* CS_take()
{
    thrd_firstuse();
    CsNode* node;
    {
        std::lock_guard<std::mutex> hold(g_poollock);
        // Refills only when the list is empty, under the same lock, so no other thread can take
        // the new nodes first. Null means no memory.
        if (!g_freelist && !cs_refill()) return nullptr;
        node = g_freelist;
        g_freelist = node->next;
        --g_freecount;
    }
    // Off the list the node belongs to this caller alone, so the rest needs no pool lock. Clearing
    // the tag lets CS_give accept it later.
    node->next = nullptr;
    node->tag = 0;
    // A reused node still holds the bytes of its deleted lock.
    std::memset(node->section, 0, sizeof(node->section));
    HostLock* section = reinterpret_cast<HostLock*>(node->section);
    HOST_lockinit(section);
    return cs_section(node);
}

void CS_give(CriticalSection* section)
{
    if (!section) return;
    CsNode* node = reinterpret_cast<CsNode*>(section);
    std::lock_guard<std::mutex> hold(g_poollock);
    if (node->tag == kFreeTag) return; // given back twice: the node is already on the free list
    // Done under the pool lock together with the tag test, so of two threads giving back the same
    // section only one deletes it.
    HOST_lockdelete(section);
    node->tag = kFreeTag;
    node->next = g_freelist;
    g_freelist = node;
    ++g_freecount;
}

void CS_enter(CriticalSection* section)
{
    if (section) HOST_lockenter(section);
}

void CS_leave(CriticalSection* section)
{
    if (section) HOST_lockleave(section);
}

void CS_prealloc()
{
    std::lock_guard<std::mutex> hold(g_poollock);
    // Adds a batch even when free nodes remain; a failure goes unreported, and CS_take tries again
    // once the list is empty.
    cs_refill();
}

uint32_t CS_freecount()
{
    std::lock_guard<std::mutex> hold(g_poollock);
    return g_freecount;
}

// ---- page memory --------------------------------------------------------------

void* PAGE_alloc(uint32_t* bytes)
{
    // A null, zero or too large request returns null and leaves *bytes alone. If the host's
    // allocation fails, *bytes already holds the rounded size.
    if (!bytes || *bytes == 0) return nullptr;
    bool fits = false;
    uint32_t rounded = page_roundup(*bytes, &fits);
    if (!fits) return nullptr;
    *bytes = rounded;
    return HOST_pagealloc(rounded);
}

void PAGE_free(void* address)
{
    HOST_pagefree(address);
}
