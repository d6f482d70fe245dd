// The multimedia timer: one thread that fires the due timers in due order and
// runs their callbacks, reading its time from the host clock.
#include "host/mmtimer.h"

#include "host/clock.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

struct Timer {
    uint32_t due;
    uint32_t delay;
    HostTimerCallback callback;
    uintptr_t user;
    bool periodic;
};

struct TimerState {
    std::mutex mutex;
    std::condition_variable wake;    // the timer thread: a timer came or went
    std::condition_variable settled; // settlers: a callback returned
    std::map<uint32_t, Timer> timers;
    uint32_t nextid = 1;
    bool threadstarted = false;
    bool firing = false;
    bool failsetevent = false;
    // The thread fires nothing before this time (HOST_timestall), or never
    // while stalledforever holds.
    std::chrono::steady_clock::time_point stalleduntil{};
    bool stalledforever = false;
};

// Never destroyed: the thread runs until the process ends.
TimerState& state()
{
    static TimerState& s = *new TimerState;
    return s;
}

bool isdue(const Timer& t, uint32_t now)
{
    return static_cast<int32_t>(t.due - now) <= 0;
}

// The earliest due timer; timers.end() when there is none.
std::map<uint32_t, Timer>::iterator earliest(TimerState& s, uint32_t now)
{
    auto best = s.timers.end();
    for (auto it = s.timers.begin(); it != s.timers.end(); ++it)
        if (best == s.timers.end() ||
            static_cast<int32_t>(it->second.due - now) < static_cast<int32_t>(best->second.due - now))
            best = it;
    return best;
}

bool anydue(TimerState& s)
{
    auto it = earliest(s, HOST_tickcount());
    return it != s.timers.end() && isdue(it->second, HOST_tickcount());
}

// In virtual time the clock moves by other threads' sleeps, so an idle timer
// thread looks again after a short real pause (or at once when a settler asks).
void timerthread()
{
    TimerState& s = state();
    std::unique_lock lock(s.mutex);
    for (;;) {
        if (s.stalledforever) {
            s.wake.wait(lock);
            continue;
        }
        if (std::chrono::steady_clock::now() < s.stalleduntil) {
            s.wake.wait_until(lock, s.stalleduntil);
            continue;
        }
        uint32_t now = HOST_tickcount();
        auto it = earliest(s, now);
        if (it != s.timers.end() && isdue(it->second, now)) {
            uint32_t id = it->first;
            Timer timer = it->second;
            if (timer.periodic)
                it->second.due += timer.delay;
            else
                s.timers.erase(it);
            s.firing = true;
            lock.unlock();
            timer.callback(id, 0, timer.user, 0, 0);
            lock.lock();
            s.firing = false;
            s.settled.notify_all();
            continue;
        }
        s.settled.notify_all();
        if (HOST_clockisvirtual())
            s.wake.wait_for(lock, std::chrono::milliseconds(1));
        else if (it == s.timers.end())
            s.wake.wait(lock);
        else
            s.wake.wait_for(lock, std::chrono::milliseconds(it->second.due - now));
    }
}

} // namespace

uint32_t HOST_timegetdevcaps(HostTimeCaps* caps)
{
    if (!caps) return HOST_TIMERR_NOCANDO;
    caps->period_min = 1;
    caps->period_max = 1000000;
    return HOST_TIMERR_NOERROR;
}

uint32_t HOST_timebeginperiod(uint32_t ms)
{
    return ms >= 1 ? HOST_TIMERR_NOERROR : HOST_TIMERR_NOCANDO;
}

uint32_t HOST_timeendperiod(uint32_t ms)
{
    return ms >= 1 ? HOST_TIMERR_NOERROR : HOST_TIMERR_NOCANDO;
}

uint32_t HOST_timesetevent(uint32_t delay, uint32_t, HostTimerCallback callback, uintptr_t user, uint32_t flags)
{
    if (delay < 1 || delay > 1000000 || !callback) return 0;
    TimerState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.failsetevent) return 0;
    if (!s.threadstarted) {
        try {
            std::thread(timerthread).detach();
        } catch (const std::system_error&) {
            return 0; // no thread, no timer: the caller may try again later
        }
        s.threadstarted = true;
    }
    uint32_t id = s.nextid++;
    if (s.nextid == 0) s.nextid = 1;
    s.timers[id] = {HOST_tickcount() + delay, delay, callback, user, (flags & HOST_TIME_PERIODIC) != 0};
    s.wake.notify_all();
    return id;
}

uint32_t HOST_timekillevent(uint32_t id)
{
    TimerState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.timers.erase(id) == 0) return HOST_TIMERR_NOCANDO;
    s.wake.notify_all();
    return HOST_TIMERR_NOERROR;
}

void HOST_timesettle()
{
    if (!HOST_clockisvirtual()) return;
    TimerState& s = state();
    std::unique_lock lock(s.mutex);
    while (s.firing || anydue(s)) {
        s.wake.notify_all();
        s.settled.wait_for(lock, std::chrono::milliseconds(1));
    }
}

uint32_t HOST_timependingcount()
{
    TimerState& s = state();
    std::lock_guard lock(s.mutex);
    return static_cast<uint32_t>(s.timers.size());
}

void HOST_timefailsetevent(bool fail)
{
    TimerState& s = state();
    std::lock_guard lock(s.mutex);
    s.failsetevent = fail;
}

void HOST_timestall(uint32_t ms)
{
    TimerState& s = state();
    std::lock_guard lock(s.mutex);
    s.stalledforever = ms == HOST_INFINITE;
    s.stalleduntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(s.stalledforever ? 0 : ms);
    s.wake.notify_all();
}
