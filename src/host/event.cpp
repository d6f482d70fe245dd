// Host events, auto-reset and manual-reset.  A signal is handed straight to a
// waiter that is waiting now, so an auto-reset set wakes exactly one thread and
// a pulse reaches only the threads already waiting, never a later one.
#include "host/clock.h"
#include "host/thread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

struct Waiter;

// One event of one waiting call (an event may appear twice in a wait-any list).
struct Registration {
    Waiter* waiter;
    uint32_t index;
};

} // namespace

struct HostEvent {
    bool manual_reset = false;
    bool signalled = false;
    bool closed = false;               // the handle is gone; freed when the last waiter leaves
    std::vector<Registration> waiters; // in the order they began to wait
};

namespace {

struct Waiter {
    std::condition_variable woken_cv;
    bool woken = false;
    uint32_t index = 0;             // of the event that woke it
    std::vector<HostEvent*> events; // each once
};

// One lock for every event: a wait on several events must see them all at once.
std::mutex& event_mutex()
{
    static std::mutex& mutex = *new std::mutex;
    return mutex;
}

void event_unregister(Waiter* waiter)
{
    for (HostEvent* event : waiter->events) {
        std::erase_if(event->waiters, [waiter](const Registration& r) { return r.waiter == waiter; });
        if (event->closed && event->waiters.empty()) delete event;
    }
    waiter->events.clear();
}

// Hands the signal to the oldest waiter of the event.
void event_wakeone(HostEvent* event)
{
    Registration first = event->waiters.front();
    first.waiter->woken = true;
    first.waiter->index = first.index;
    event_unregister(first.waiter);
    first.waiter->woken_cv.notify_one();
}

void event_wakeall(HostEvent* event)
{
    while (!event->waiters.empty())
        event_wakeone(event);
}

// Takes the signal of the first signalled event, if any.
bool event_take(uint32_t count, HostEvent* const* events, uint32_t* index)
{
    for (uint32_t i = 0; i < count; ++i) {
        HostEvent* event = events[i];
        if (event->signalled) {
            if (!event->manual_reset) event->signalled = false;
            *index = i;
            return true;
        }
    }
    return false;
}

} // namespace

HostEvent* HOST_eventcreate(bool manual_reset, bool initial_state)
{
    auto* event = new HostEvent;
    event->manual_reset = manual_reset;
    event->signalled = initial_state;
    return event;
}

void HOST_eventclose(HostEvent* event)
{
    if (!event) return;
    std::lock_guard lock(event_mutex());
    if (event->waiters.empty())
        delete event;
    else
        event->closed = true;
}

void HOST_eventset(HostEvent* event)
{
    if (!event) return;
    std::lock_guard lock(event_mutex());
    if (event->manual_reset) {
        event->signalled = true;
        event_wakeall(event);
    } else if (!event->waiters.empty()) {
        event_wakeone(event);
    } else {
        event->signalled = true;
    }
}

void HOST_eventreset(HostEvent* event)
{
    if (!event) return;
    std::lock_guard lock(event_mutex());
    event->signalled = false;
}

void HOST_eventpulse(HostEvent* event)
{
    if (!event) return;
    std::lock_guard lock(event_mutex());
    if (event->manual_reset)
        event_wakeall(event);
    else if (!event->waiters.empty())
        event_wakeone(event);
    event->signalled = false;
}

uint32_t HOST_eventwait(HostEvent* event, uint32_t ms)
{
    return HOST_eventwaitany(1, &event, ms);
}

uint32_t HOST_eventwaitany(uint32_t count, HostEvent* const* events, uint32_t ms)
{
    if (count == 0 || !events || std::find(events, events + count, nullptr) != events + count) return HOST_WAIT_FAILED;
    std::unique_lock lock(event_mutex());
    uint32_t index;
    if (event_take(count, events, &index)) return HOST_WAIT_OBJECT_0 + index;
    if (ms == 0) return HOST_WAIT_TIMEOUT;

    Waiter waiter;
    for (uint32_t i = 0; i < count; ++i) {
        events[i]->waiters.push_back(Registration{&waiter, i});
        if (std::find(waiter.events.begin(), waiter.events.end(), events[i]) == waiter.events.end())
            waiter.events.push_back(events[i]);
    }
    auto woken = [&waiter] { return waiter.woken; };
    if (ms == HOST_INFINITE)
        waiter.woken_cv.wait(lock, woken);
    else
        waiter.woken_cv.wait_for(lock, std::chrono::milliseconds(HOST_waitslice(ms)), woken);
    if (woken()) return HOST_WAIT_OBJECT_0 + waiter.index;
    event_unregister(&waiter);
    lock.unlock();
    HOST_waitexpired(ms);
    return HOST_WAIT_TIMEOUT;
}

uint32_t HOST_eventwaiters(HostEvent* event)
{
    if (!event) return 0;
    std::lock_guard lock(event_mutex());
    return static_cast<uint32_t>(event->waiters.size());
}
