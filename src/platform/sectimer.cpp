// The secondary timer: a thread woken on every timer firing that runs up to
// eight callbacks inside its critical section.
#include "host/thread.h"
#include "platform/crash.h"
#include "platform/report.h"
#include "platform/thrd.h"
#include "platform/tick.h"

#include <atomic>
#include <mutex>

namespace {

// Runs the registered callbacks on a thread of its own each time TMR2_signal sets its event. The
// first TMR2_add starts the thread, and removing the last callback or calling TMR2_stop ends it.
// The section pointer guards the slots and, once null, tells the thread to quit. The slots stay
// packed from the front, so a walk ends at the first null.
std::atomic<CriticalSection*> section{nullptr};
SecondaryCallback slots[TMR2_SLOTS];
ThreadRecord thread;
// Guards the thread's event, which TMR2_signal sets from the timer's thread.
std::mutex eventlock;
EventHandle event = nullptr;
std::atomic<bool> threadready{false};

uint32_t threadmain(void*)
{
    CRASH_enterthread();
    EventHandle wake = EVT_create();
    {
        std::lock_guard guard(eventlock);
        event = wake;
    }
    // Set only after the event is published, so wininittimer does not return before signals can
    // reach the thread.
    threadready = true;
    for (;;) {
        EVT_wait(wake);
        CriticalSection* cs = section.load();
        if (!cs) break;
        CS_enter(cs);
        for (SecondaryCallback callback : slots) {
            if (!callback) break;
            callback();
        }
        CS_leave(cs);
    }
    {
        std::lock_guard guard(eventlock);
        // Cleared before the close, so TMR2_signal cannot set a closed event.
        event = nullptr;
    }
    EVT_close(wake);
    return 0;
}

} // namespace

int wininittimer()
{
    CriticalSection* cs = CS_take();
    if (cs) {
        CS_enter(cs);
        section = cs;
        threadready = false;
        if (THRD_startwith(threadmain, nullptr, 0, 2, 0, &thread)) {
            while (!threadready)
                HOST_yield();
            CS_leave(cs);
            return 0;
        }
        section = nullptr;
        CS_leave(cs);
        CS_give(cs);
    }
    return APP_report("wininittimer - FAILED TO CREATE SECONDARY TIMER`S THREAD.\n");
}

void TMR2_add(SecondaryCallback routine)
{
    if (!routine) return;
    if (!section && wininittimer() != 0) return;
    CriticalSection* cs = section;
    CS_enter(cs);
    for (SecondaryCallback& slot : slots) {
        // A routine already listed is not added twice; when all slots are taken, the loop ends
        // without adding it.
        if (slot == routine) break;
        if (!slot) {
            slot = routine;
            break;
        }
    }
    CS_leave(cs);
}

void TMR2_remove(SecondaryCallback routine)
{
    CriticalSection* cs = section;
    if (!cs) return;
    CS_enter(cs);
    for (uint32_t i = 0; i < TMR2_SLOTS; i++) {
        if (slots[i] != routine) continue;
        // Closes the gap: removing B from A, B, C leaves A, C.
        for (uint32_t j = i; j + 1 < TMR2_SLOTS; j++)
            slots[j] = slots[j + 1];
        slots[TMR2_SLOTS - 1] = nullptr;
        break;
    }
    bool empty = !slots[0];
    CS_leave(cs);
    // Called outside the section, because TMR2_stop waits for a thread that may need to enter it.
    if (empty) TMR2_stop();
}

void TMR2_stop()
{
    // The exchange lets just one caller do the stopping. The pointer must be null before the
    // signal, or the thread would wake and carry on.
    CriticalSection* cs = section.exchange(nullptr);
    if (!cs) return;
    TMR2_signal();
    if (thread.handle) {
        HOST_threadwait(thread.handle, HOST_INFINITE);
        HOST_threadclose(thread.handle);
        thread.handle = nullptr;
    }
    CS_enter(cs);
    for (SecondaryCallback& slot : slots)
        slot = nullptr;
    CS_leave(cs);
    CS_give(cs);
}

void TMR2_signal()
{
    std::lock_guard guard(eventlock);
    if (event) EVT_set(event);
}

bool TMR2_running()
{
    return section.load() != nullptr;
}
