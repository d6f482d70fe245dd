// Host threads, events, recursive locks, thread message queues and the
// cooperative suspend gate.  These stand in for the kernel's thread and
// synchronisation services; the platform layer (THRD_, EVT_, CS_) sits on top.
#pragma once

#include "host/clock.h" // HOST_INFINITE

#include <cstdint>
#include <mutex>

// ---- threads --------------------------------------------------------------

struct HostThread; // opaque handle of a thread
using HostThreadRoutine = uint32_t (*)(void* arg);

// Priority levels as the kernel names them; recorded, and only a hint here.
enum HostPriority : int {
    HOST_PRIORITY_IDLE = -15,
    HOST_PRIORITY_LOWEST = -2,
    HOST_PRIORITY_BELOW_NORMAL = -1,
    HOST_PRIORITY_NORMAL = 0,
    HOST_PRIORITY_ABOVE_NORMAL = 1,
    HOST_PRIORITY_HIGHEST = 2,
    HOST_PRIORITY_TIME_CRITICAL = 15,
};

// Creates a thread; when suspended it does not run before HOST_threadresume.
// stack_size 0 takes the default; other sizes are recorded, but a thread never
// gets less than the default stack (the small stacks of the original would
// overflow under the sanitizers).  Null when the thread cannot be created.
HostThread* HOST_threadcreate(HostThreadRoutine routine, void* arg, uint32_t stack_size, bool suspended);
// The next count thread creations fail as when the system has no thread left
// (tests of the callers' failure paths); 0 ends that.
void HOST_threadfailcreate(uint32_t count);
// Starts a thread created suspended; on a running thread it takes back one
// HOST_threadsuspend, as HOST_threadunsuspend does.
void HOST_threadresume(HostThread* thread);
void HOST_threadsetpriority(HostThread* thread, int priority);
int HOST_threadpriority(HostThread* thread);
uint32_t HOST_threadid(HostThread* thread);

// The calling thread's identifier (never 0) and handle.  A thread that the
// host did not create (the program's first thread) gets a handle on first use;
// such a handle stays valid for the whole run.  Never close the handle of
// HOST_currentthread: it is the creator's.
uint32_t HOST_currentthreadid();
HostThread* HOST_currentthread();

// Waits until the thread has ended; true when it did within ms.
bool HOST_threadwait(HostThread* thread, uint32_t ms);
bool HOST_threadended(HostThread* thread, uint32_t* exit_code);

// Ends the calling thread with the exit code (ExitThread).  Only for threads
// the host created; the routine's remaining frames are unwound (a private
// exception that the thread's start routine catches).  On another thread the
// exception goes up to whoever catches it, and ends the program if nobody does.
[[noreturn]] void HOST_threadexit(uint32_t exit_code);

// Releases the handle; a running thread goes on detached.  Handles of threads
// the host did not create are kept and this does nothing.
void HOST_threadclose(HostThread* thread);

// Whether a thread with that identifier runs now (has not ended).
bool HOST_threadexists(uint32_t thread_id);

// Cooperative suspension: a suspend takes effect when the suspended thread
// next passes HOST_suspendgate, never while it is elsewhere (so never while it
// holds a lock).  Counts nest like the kernel's suspend count.
void HOST_threadsuspend(HostThread* thread);
void HOST_threadunsuspend(HostThread* thread);
void HOST_suspendgate();
// Whether the thread is held at its suspend gate now (tests).
bool HOST_threadatgate(HostThread* thread);

// Last error word of the calling thread.
uint32_t HOST_lasterror();
void HOST_setlasterror(uint32_t code);

// ---- thread message queues -----------------------------------------------

struct HostThreadMsg {
    uint32_t message;
    uintptr_t wparam;
    intptr_t lparam;
};

// Every thread the host knows has a queue from its start to its end.
// Posts to the thread with that identifier; false when it has no queue.
bool HOST_threadpost(uint32_t thread_id, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Takes the calling thread's oldest message; false when there is none.
bool HOST_threadpeek(HostThreadMsg* out);
// Whether the calling thread has a thread message waiting.
bool HOST_threadpending();

// ---- events ---------------------------------------------------------------

struct HostEvent; // opaque

constexpr uint32_t HOST_WAIT_OBJECT_0 = 0;
constexpr uint32_t HOST_WAIT_TIMEOUT = 258;
constexpr uint32_t HOST_WAIT_FAILED = 0xFFFFFFFFu;

HostEvent* HOST_eventcreate(bool manual_reset, bool initial_state);
void HOST_eventclose(HostEvent* event);
void HOST_eventset(HostEvent* event);
void HOST_eventreset(HostEvent* event);
// Wakes the threads waiting now (all of them for a manual-reset event, one
// for an auto-reset event) and leaves the event clear: a later wait blocks.
void HOST_eventpulse(HostEvent* event);
// HOST_WAIT_OBJECT_0 when signalled within ms, else HOST_WAIT_TIMEOUT.  In
// virtual mode a wait that times out moves the clock on by ms (after a short
// real grace, see HOST_waitslice).  HOST_WAIT_FAILED for a null event.
uint32_t HOST_eventwait(HostEvent* event, uint32_t ms);
// HOST_WAIT_OBJECT_0 + index of the first signalled event, or HOST_WAIT_TIMEOUT.
// Waiters are served in the order they began to wait.
uint32_t HOST_eventwaitany(uint32_t count, HostEvent* const* events, uint32_t ms);
// The number of threads waiting on the event now (tests).
uint32_t HOST_eventwaiters(HostEvent* event);

// ---- recursive locks (critical sections) ---------------------------------

struct HostLock {
    std::recursive_mutex mutex;
};

void HOST_lockinit(HostLock* lock);   // constructs in place
void HOST_lockdelete(HostLock* lock); // destroys in place
void HOST_lockenter(HostLock* lock);
bool HOST_locktry(HostLock* lock);
void HOST_lockleave(HostLock* lock);
