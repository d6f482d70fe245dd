// Host threads: creation (suspended or running), priorities, the end of a
// thread, the cooperative suspend gate, the last-error word and each thread's
// message queue.
#include "host/thread.h"

#include "host/clock.h"
#include "host/window.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

struct HostThread {
    uint32_t id = 0;
    HostThreadRoutine routine = nullptr;
    void* arg = nullptr;
    uint32_t stack_size = 0;
    bool created = false; // by HOST_threadcreate; otherwise adopted on first use
    std::atomic<int> priority{HOST_PRIORITY_NORMAL};

    std::mutex mutex; // guards everything below
    std::condition_variable changed;
    bool started = false;
    bool ended = false;
    uint32_t exit_code = 0;
    int suspend_count = 0;
    bool at_gate = false;
    std::deque<HostThreadMsg> queue;
    int refs = 0; // the handle and the running thread (created threads only)
};

namespace {

// Thrown by HOST_threadexit and caught by the start routine, so that the
// thread's frames unwind as they would on a return.
struct ThreadExit {
    uint32_t exit_code;
};

// The threads that run now, by identifier.  Adopted records are kept for the
// whole run, so their handles never dangle.  Never destroyed: threads may
// still end while the program exits.
struct Registry {
    std::mutex mutex;
    std::unordered_map<uint32_t, HostThread*> live;
    std::vector<std::unique_ptr<HostThread>> adopted;
    uint32_t next_id = 1;
};

Registry& thread_registry()
{
    static Registry& registry = *new Registry;
    return registry;
}

// Creations still to refuse (HOST_threadfailcreate).
std::atomic<uint32_t> refusals{0};

thread_local HostThread* tls_current = nullptr;
thread_local uint32_t tls_lasterror = 0;

void thread_register(HostThread* thread)
{
    Registry& registry = thread_registry();
    std::lock_guard lock(registry.mutex);
    thread->id = registry.next_id++;
    if (registry.next_id == 0) registry.next_id = 1;
    registry.live[thread->id] = thread;
}

// Drops one reference of a created thread; the last one frees it.
void thread_release(HostThread* thread)
{
    bool last;
    {
        std::lock_guard lock(thread->mutex);
        last = --thread->refs == 0;
    }
    if (last) delete thread;
}

// The thread has ended: its queue goes, waiters wake, and its run's reference
// is dropped.
void thread_finish(HostThread* thread, uint32_t exit_code)
{
    {
        Registry& registry = thread_registry();
        std::lock_guard lock(registry.mutex);
        registry.live.erase(thread->id);
    }
    {
        std::lock_guard lock(thread->mutex);
        thread->ended = true;
        thread->exit_code = exit_code;
        thread->queue.clear();
        thread->changed.notify_all();
    }
    if (thread->created) thread_release(thread);
}

// Ends the record of an adopted thread when that thread ends.
struct AdoptedThread {
    HostThread* thread = nullptr;
    ~AdoptedThread()
    {
        if (thread) thread_finish(thread, 0);
    }
};

thread_local AdoptedThread tls_adopted;

void thread_start(HostThread* thread)
{
    tls_current = thread;
    {
        std::unique_lock lock(thread->mutex);
        thread->changed.wait(lock, [thread] { return thread->started; });
    }
    uint32_t exit_code;
    try {
        exit_code = thread->routine(thread->arg);
    } catch (const ThreadExit& exit) {
        exit_code = exit.exit_code;
    }
    thread_finish(thread, exit_code);
}

} // namespace

HostThread* HOST_threadcreate(HostThreadRoutine routine, void* arg, uint32_t stack_size, bool suspended)
{
    if (!routine) return nullptr;
    for (uint32_t left = refusals; left > 0;)
        if (refusals.compare_exchange_weak(left, left - 1)) return nullptr;
    auto* thread = new HostThread;
    thread->routine = routine;
    thread->arg = arg;
    thread->stack_size = stack_size;
    thread->created = true;
    thread->started = !suspended;
    thread->refs = 2;
    thread_register(thread);
    try {
        std::thread(thread_start, thread).detach();
    } catch (const std::system_error&) {
        Registry& registry = thread_registry();
        {
            std::lock_guard lock(registry.mutex);
            registry.live.erase(thread->id);
        }
        delete thread;
        return nullptr;
    }
    return thread;
}

void HOST_threadfailcreate(uint32_t count)
{
    refusals = count;
}

void HOST_threadresume(HostThread* thread)
{
    if (!thread) return;
    std::lock_guard lock(thread->mutex);
    if (!thread->started)
        thread->started = true;
    else if (thread->suspend_count > 0)
        --thread->suspend_count;
    thread->changed.notify_all();
}

void HOST_threadsetpriority(HostThread* thread, int priority)
{
    if (thread) thread->priority = priority;
}

int HOST_threadpriority(HostThread* thread)
{
    return thread ? thread->priority.load() : HOST_PRIORITY_NORMAL;
}

uint32_t HOST_threadid(HostThread* thread)
{
    return thread ? thread->id : 0;
}

HostThread* HOST_currentthread()
{
    if (tls_current) return tls_current;
    auto record = std::make_unique<HostThread>();
    HostThread* thread = record.get();
    thread->started = true;
    thread_register(thread);
    {
        Registry& registry = thread_registry();
        std::lock_guard lock(registry.mutex);
        registry.adopted.push_back(std::move(record));
    }
    tls_current = thread;
    tls_adopted.thread = thread;
    return thread;
}

uint32_t HOST_currentthreadid()
{
    return HOST_currentthread()->id;
}

bool HOST_threadwait(HostThread* thread, uint32_t ms)
{
    if (!thread) return false;
    std::unique_lock lock(thread->mutex);
    auto ended = [thread] { return thread->ended; };
    if (ended() || ms == 0) return ended();
    if (ms == HOST_INFINITE) {
        thread->changed.wait(lock, ended);
        return true;
    }
    if (thread->changed.wait_for(lock, std::chrono::milliseconds(HOST_waitslice(ms)), ended)) return true;
    HOST_waitexpired(ms);
    return false;
}

bool HOST_threadended(HostThread* thread, uint32_t* exit_code)
{
    if (!thread) return false;
    std::lock_guard lock(thread->mutex);
    if (thread->ended && exit_code) *exit_code = thread->exit_code;
    return thread->ended;
}

void HOST_threadexit(uint32_t exit_code)
{
    throw ThreadExit{exit_code};
}

void HOST_threadclose(HostThread* thread)
{
    if (thread && thread->created) thread_release(thread);
}

bool HOST_threadexists(uint32_t thread_id)
{
    Registry& registry = thread_registry();
    std::lock_guard lock(registry.mutex);
    return registry.live.count(thread_id) != 0;
}

// ---- cooperative suspension ---------------------------------------------------

void HOST_threadsuspend(HostThread* thread)
{
    if (!thread) return;
    {
        std::lock_guard lock(thread->mutex);
        ++thread->suspend_count;
    }
    // A thread that waits for the clock to move passes its gate next.
    HOST_clocknudge();
}

void HOST_threadunsuspend(HostThread* thread)
{
    if (!thread) return;
    std::lock_guard lock(thread->mutex);
    if (thread->suspend_count > 0) --thread->suspend_count;
    thread->changed.notify_all();
}

void HOST_suspendgate()
{
    HostThread* thread = HOST_currentthread();
    std::unique_lock lock(thread->mutex);
    if (thread->suspend_count == 0) return;
    thread->at_gate = true;
    thread->changed.wait(lock, [thread] { return thread->suspend_count == 0; });
    thread->at_gate = false;
}

bool HOST_threadatgate(HostThread* thread)
{
    if (!thread) return false;
    std::lock_guard lock(thread->mutex);
    return thread->at_gate;
}

// ---- last error ---------------------------------------------------------------

uint32_t HOST_lasterror()
{
    return tls_lasterror;
}

void HOST_setlasterror(uint32_t code)
{
    tls_lasterror = code;
}

// ---- thread message queues ------------------------------------------------------

bool HOST_threadpost(uint32_t thread_id, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    {
        Registry& registry = thread_registry();
        std::lock_guard lock(registry.mutex); // keeps the thread from ending meanwhile
        auto found = registry.live.find(thread_id);
        if (found == registry.live.end()) return false;
        HostThread* thread = found->second;
        std::lock_guard queue_lock(thread->mutex);
        thread->queue.push_back(HostThreadMsg{message, wparam, lparam});
    }
    // Outside the registry's lock: the window's lock is taken before it elsewhere.
    HOST_wakewindowthread(thread_id);
    // A thread that waits for the clock to move looks at its queue next.
    HOST_clocknudge();
    return true;
}

bool HOST_threadpending()
{
    HostThread* thread = HOST_currentthread();
    std::lock_guard lock(thread->mutex);
    return !thread->queue.empty();
}

bool HOST_threadpeek(HostThreadMsg* out)
{
    HostThread* thread = HOST_currentthread();
    std::lock_guard lock(thread->mutex);
    if (thread->queue.empty()) return false;
    if (out) *out = thread->queue.front();
    thread->queue.pop_front();
    return true;
}
