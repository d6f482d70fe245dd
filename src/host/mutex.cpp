// Kernel mutexes over a standard mutex and condition: the owner and its count
// of takes, and waits that follow the host clock.
#include "host/mutex.h"

#include "host/clock.h"
#include "host/thread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Builds an owned, re-takable mutex from a count of takes and the owner's thread id, both changed
// only under the inner lock. That lock is held just briefly, not for as long as a thread owns the
// HostMutex. Waiters sleep on the condition until the count is 0.
struct HostMutex {
    std::mutex lock; // guards owner and takes
    std::condition_variable released;
    std::thread::id owner;
    uint32_t takes = 0;
};

HostMutex* HOST_mutexcreate(bool initially_owned)
{
    auto* mutex = new HostMutex;
    if (initially_owned) {
        mutex->owner = std::this_thread::get_id();
        mutex->takes = 1;
    }
    return mutex;
}

void HOST_mutexclose(HostMutex* mutex)
{
    delete mutex;
}

uint32_t HOST_mutexwait(HostMutex* mutex, uint32_t ms)
{
    if (!mutex) return HOST_WAIT_FAILED;
    std::thread::id self = std::this_thread::get_id();
    std::unique_lock guard(mutex->lock);
    auto available = [mutex, self] { return mutex->takes == 0 || mutex->owner == self; };
    if (!available()) {
        // A wait of 0 ms only tests the mutex.
        if (ms == 0) return HOST_WAIT_TIMEOUT;
        if (ms == HOST_INFINITE) {
            mutex->released.wait(guard, available);
        } else if (!mutex->released.wait_for(guard, std::chrono::milliseconds(HOST_waitslice(ms)), available)) {
            // Unlocked first, so other threads can take or release the mutex during the call
            // below.
            guard.unlock();
            HOST_waitexpired(ms);
            return HOST_WAIT_TIMEOUT;
        }
    }
    mutex->owner = self;
    ++mutex->takes;
    return HOST_WAIT_OBJECT_0;
}

bool HOST_mutexrelease(HostMutex* mutex)
{
    if (!mutex) return false;
    std::lock_guard guard(mutex->lock);
    if (mutex->takes == 0 || mutex->owner != std::this_thread::get_id()) return false;
    // After two takes the first release leaves 1 and the thread still owns it; only the second
    // wakes a waiter, and one is enough since only one can become owner.
    if (--mutex->takes == 0) {
        mutex->owner = std::thread::id();
        mutex->released.notify_one();
    }
    return true;
}
