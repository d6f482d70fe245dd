// The tick timer: a one-shot multimedia timer re-armed on every firing, the
// tick thread that counts its ticks and the serve thread of the driver service.
#include "platform/tick.h"

#include "host/clock.h"
#include "host/handover.h"
#include "host/mmtimer.h"
#include "platform/crash.h"
#include "platform/thrd.h"

#include <algorithm>
#include <atomic>
#include <mutex>

std::atomic<uint32_t> TICK_rate{0};

namespace {

constexpr uint32_t RESOLUTION = 1;
constexpr int32_t RESYNC_AFTER_MS = 1000;

std::atomic<uint32_t> runningrate{0};
uint32_t period = 0;   // 16.16 milliseconds
uint32_t fraction = 0; // carried from one firing to the next
uint32_t nextdue = 0;  // host-clock milliseconds
uint32_t resolution = 0;
uint32_t timerid = 0;
uint32_t armeddue = 0; // host-clock milliseconds at which the armed timer falls due
std::atomic<uint32_t> counta{0};
std::atomic<uint32_t> countb{0};
std::atomic<uint32_t> resyncs{0};
std::atomic<uint32_t> holdcount{0};
// Serial of the tick thread's wake-ups, and the last one it has counted.
std::atomic<uint32_t> wakes{0};
std::atomic<uint32_t> handled{0};

// Guards the timer fields and the events the firing sets, so a stop never
// races a re-arm and an event is never set while its thread closes it.
std::mutex firelock;

EventHandle tickevent = nullptr;
ThreadRecord tickthread;
std::atomic<TickService> service{nullptr};
EventHandle serveevent = nullptr;
std::atomic<bool> serveexists{false};
ThreadRecord servethread;

constexpr uint32_t HOOKS = 2;
std::atomic<TickHook> hooks[HOOKS];

uint32_t deltamark = 0;
uint32_t alarmtick = 0;

// The start's wait for the first tick: real time after which it gives up
// however busy the machine is (FIRSTTICK_MS, or a test's).
constexpr uint32_t FIRSTTICK_MS = 10000;
std::atomic<uint32_t> firsttickms{FIRSTTICK_MS};

// Under the virtual clock time moves only by the program's own sleeps, so
// after one the timer serves what came due and the tick thread counts it
// before time moves on: the ticks then follow virtual time exactly.  The real
// wait is bounded, so a tick thread that is gone cannot hold anyone.
constexpr uint32_t SETTLE_MS = 2000;

void settle()
{
    if (!HOST_clockisvirtual()) return;
    HOST_timesettle();
    HOST_yielduntil([](void*) { return handled == wakes; }, nullptr, SETTLE_MS);
}

void ticksleep(uint32_t ms)
{
    THRD_sleep(ms);
    settle();
}

// One turn of a loop that waits for ticks.
void tickspin()
{
    HOST_clockspin();
    settle();
}

uint32_t tickthreadmain(void* value)
{
    CRASH_enterthread();
    EventHandle wake = static_cast<EventHandle>(value);
    for (;;) {
        EVT_wait(wake);
        uint32_t serial = wakes;
        if (runningrate == 0) break;
        counta++;
        countb++;
        for (std::atomic<TickHook>& slot : hooks) {
            TickHook hook = slot.load();
            if (!hook) break;
            hook();
        }
        handled = serial;
    }
    handled = wakes.load();
    {
        std::lock_guard guard(firelock);
        tickevent = nullptr;
        TICK_rate = 0;
    }
    EVT_close(wake);
    return 0;
}

uint32_t servethreadmain(void*)
{
    CRASH_enterthread();
    EventHandle event = EVT_create();
    {
        std::lock_guard guard(firelock);
        serveevent = event;
    }
    serveexists = true;
    uintptr_t value = reinterpret_cast<uintptr_t>(event);
    for (;;) {
        TickService routine = service.load();
        if (!routine) break;
        routine(value);
        value = EVT_wait(event);
    }
    {
        std::lock_guard guard(firelock);
        serveevent = nullptr;
    }
    EVT_close(event);
    serveexists = false;
    return 0;
}

void closethread(ThreadRecord& record)
{
    if (!record.handle) return;
    HOST_threadwait(record.handle, HOST_INFINITE);
    HOST_threadclose(record.handle);
    record.handle = nullptr;
}

void stopfailed()
{
    TICK_rate = 0;
    runningrate = 0;
}

// Whether the next tick waits on a thread that the machine has yet to run:
// the timer's thread with a firing whose time has come, or the tick thread
// with a wake-up it has not counted.
bool threadsbehind()
{
    if (handled != wakes) return true;
    std::lock_guard guard(firelock);
    return timerid != 0 && static_cast<int32_t>(HOST_tickcount() - armeddue) >= 0;
}

struct FirstTick {
    uint32_t start;    // counter A before it
    uint32_t patience; // sleeps
    uint32_t spent = 0;
};

// One turn of the wait for the first tick: true when it has come, the timer
// has died, or the patience is spent.  Only the sleeps in which neither
// thread was behind count against it.
bool firsttickdone(void* value)
{
    FirstTick& wait = *static_cast<FirstTick*>(value);
    if (counta != wait.start || TICK_rate == 0 || wait.spent >= wait.patience) return true;
    ticksleep(1);
    if (!threadsbehind()) wait.spent++;
    return false;
}

} // namespace

void TICK_fire(uint32_t, uint32_t, uintptr_t, uintptr_t, uintptr_t)
{
    bool wake;
    {
        std::lock_guard guard(firelock);
        uint32_t sum = fraction + period;
        fraction = sum & 0xFFFF;
        nextdue += sum >> 16;
        if (runningrate != 0) {
            uint32_t now = HOST_tickcount();
            int32_t delay = static_cast<int32_t>(nextdue - now - 1);
            if (delay < 1) {
                if (delay < -RESYNC_AFTER_MS) {
                    nextdue = now + 1;
                    resyncs++;
                }
                delay = 1;
            }
            timerid = HOST_timesetevent(static_cast<uint32_t>(delay), RESOLUTION, TICK_fire, 0, HOST_TIME_ONESHOT);
            armeddue = now + static_cast<uint32_t>(delay);
            if (timerid == 0) {
                stopfailed(); // the timer is dead and stays dead
                HOST_timeendperiod(RESOLUTION);
            }
        }
        wake = tickevent && holdcount == 0;
        if (wake) {
            wakes++;
            EVT_set(tickevent);
        }
        if (serveevent) EVT_set(serveevent);
    }
    TMR2_signal();
}

uint32_t tick_timer(uint32_t rate)
{
    TICK_stop(); // also collects a tick thread that a failed start left behind
    resolution = 0;
    timerid = 0;
    holdcount = 0;
    if (rate < 1 || rate > 10000) rate = 100;
    period = 65536000u / rate;
    fraction = 0;
    counta = 0;

    HostTimeCaps caps;
    uint32_t error = HOST_timegetdevcaps(&caps);
    if (error != HOST_TIMERR_NOERROR) {
        stopfailed();
        return error;
    }
    resolution = RESOLUTION;
    if (period < 0x10000) {
        stopfailed();
        return 0;
    }
    EventHandle event = EVT_create();
    {
        std::lock_guard guard(firelock);
        tickevent = event;
    }
    runningrate = rate; // the thread must not take its first wake-up for a stop
    if (!event || !THRD_startwith(tickthreadmain, event, 0, 2, 0, &tickthread)) {
        std::lock_guard guard(firelock);
        tickevent = nullptr;
        EVT_close(event);
        stopfailed();
        return 0;
    }
    if (HOST_timebeginperiod(RESOLUTION) != HOST_TIMERR_NOERROR) {
        stopfailed();
        EVT_set(event);
        return 0;
    }
    TICK_rate = rate;

    holdcount = 1;
    {
        std::lock_guard guard(firelock);
        nextdue = HOST_tickcount();
    }
    TICK_fire(0, 0, 0, 0, 0);
    holdcount = 0;

    // The first tick, slept for 1 ms at a time: rate x 5 ms (half a second at
    // 100 a second), but never less than five periods, since at low rates the
    // first tick comes later than that.  A busy machine can leave the timer's
    // thread or the tick thread waiting for the processor for longer, and the
    // timer is not broken for that: the patience counts only the sleeps in
    // which neither thread was behind, and counts the sleeps, not the clock,
    // which under the virtual clock other threads' waits move on too.  However
    // long the threads wait, the start gives up after firsttickms of real time
    // (ten seconds: a scheduler runs every waiting thread within a fraction of
    // a second even with dozens waiting for each processor), so a thread that
    // never runs still fails it.
    FirstTick wait{counta, std::max(rate * 5, 5000 / rate)};
    HOST_yielduntil(firsttickdone, &wait, firsttickms);
    if (counta == wait.start) TICK_stop();
    return 0;
}

void TICK_stop()
{
    bool wasrunning;
    {
        std::lock_guard guard(firelock);
        wasrunning = runningrate != 0;
        if (wasrunning) {
            stopfailed();
            if (timerid) HOST_timekillevent(timerid);
            HOST_timeendperiod(resolution);
        }
        if (tickevent) EVT_set(tickevent);
    }
    for (;;) {
        {
            std::lock_guard guard(firelock);
            if (!tickevent) break;
        }
        HOST_yield();
    }
    closethread(tickthread);
    holdcount = 0;
    resolution = 0;
    timerid = 0;
    fraction = 0;
}

void TICK_setservice(TickService routine)
{
    service = routine;
    if (routine && !serveexists) {
        if (!THRD_startwith(servethreadmain, nullptr, 0, 3, 0, &servethread)) return;
        while (!serveexists)
            HOST_yield();
    } else if (!routine && serveexists) {
        {
            std::lock_guard guard(firelock);
            if (serveevent) EVT_set(serveevent);
        }
        while (serveexists)
            HOST_yield();
        closethread(servethread);
    }
}

uint32_t TICK_count()
{
    return counta;
}

uint32_t TICK_since(uint32_t count)
{
    return counta - count;
}

uint32_t TICK_delta()
{
    uint32_t now = counta;
    uint32_t delta = now - deltamark;
    deltamark = now;
    return delta;
}

uint32_t TICK_reset()
{
    counta = 0;
    deltamark = 0;
    alarmtick = 0;
    return 0;
}

uint32_t TICK_setalarm(uint32_t ticks)
{
    alarmtick = counta + ticks;
    return ticks;
}

int TICK_alarmdue()
{
    return static_cast<int32_t>(counta - alarmtick) >= 0 ? 1 : 0;
}

int TICK_waitalarm()
{
    while (!TICK_alarmdue() && TICK_rate != 0) {
        TASK_runsystemtasks(0);
        tickspin();
    }
    return 1;
}

uint32_t TICK_wait(uint32_t ticks)
{
    uint32_t start = counta;
    while (counta - start < ticks && TICK_rate != 0) {
        TASK_runsystemtasks(0);
        tickspin();
    }
    uint32_t passed = counta - start;
    return passed > ticks ? passed - ticks : 0;
}

uint32_t TICK_runfor(uint32_t ticks)
{
    uint32_t start = counta;
    while (counta - start < ticks && TICK_rate != 0) {
        uint32_t result = TASK_runsystemtasks(0);
        if (result != 0) return result;
        tickspin();
    }
    return 0;
}

uint32_t TICK_systemcount()
{
    return countb;
}

uint32_t TICK_resyncs()
{
    return resyncs;
}

bool TICK_idle()
{
    return handled == wakes;
}

void TICK_setfirsttickwait(uint32_t ms)
{
    firsttickms = ms != 0 ? ms : FIRSTTICK_MS;
}

uint32_t TICK_nextdue()
{
    std::lock_guard guard(firelock);
    return nextdue;
}

int TICK_addhook(TickHook hook)
{
    for (std::atomic<TickHook>& slot : hooks) {
        TickHook expected = nullptr;
        if (slot.load() == hook || slot.compare_exchange_strong(expected, hook)) return 1;
    }
    return 0;
}

// Later hooks move down, so the tick thread's walk to the first empty slot
// still finds them.
void TICK_removehook(TickHook hook)
{
    for (uint32_t i = 0; i < HOOKS; i++) {
        if (hooks[i].load() != hook) continue;
        for (uint32_t j = i; j + 1 < HOOKS; j++)
            hooks[j] = hooks[j + 1].load();
        hooks[HOOKS - 1] = nullptr;
        return;
    }
}

void TICK_clearhooks()
{
    for (std::atomic<TickHook>& slot : hooks)
        slot = nullptr;
}

uint32_t TICK_hookcount()
{
    uint32_t count = 0;
    while (count < HOOKS && hooks[count].load())
        count++;
    return count;
}

void TICK_holdhooks()
{
    holdcount++;
}

void TICK_releasehooks()
{
    uint32_t held = holdcount.load();
    while (held > 0 && !holdcount.compare_exchange_weak(held, held - 1)) {}
}
