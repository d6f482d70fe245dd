// The multimedia timer: one-shot (or periodic) millisecond timers whose
// callbacks run on the timer's own thread, with the period and device-caps
// calls of the kernel's multimedia time services.  Due times are read from the
// host clock, so under the virtual clock a timer fires when virtual time
// reaches it.
#pragma once

#include <cstdint>

using HostTimerCallback = void (*)(uint32_t id, uint32_t message, uintptr_t user, uintptr_t reserved1,
                                   uintptr_t reserved2);

constexpr uint32_t HOST_TIME_ONESHOT = 0;
constexpr uint32_t HOST_TIME_PERIODIC = 1;
constexpr uint32_t HOST_TIMERR_NOERROR = 0;
constexpr uint32_t HOST_TIMERR_NOCANDO = 97;

struct HostTimeCaps {
    uint32_t period_min; // ms
    uint32_t period_max;
};

uint32_t HOST_timegetdevcaps(HostTimeCaps* caps);
uint32_t HOST_timebeginperiod(uint32_t ms);
uint32_t HOST_timeendperiod(uint32_t ms);

// Starts a timer of delay ms (at least 1); 0 when it cannot (a bad delay, no
// callback, or no thread to fire it).  The callback must not kill its own
// timer's thread.
uint32_t HOST_timesetevent(uint32_t delay, uint32_t resolution, HostTimerCallback callback, uintptr_t user,
                           uint32_t flags);
// Removes a timer that has not fired yet (or a periodic one); a callback
// already running goes on.
uint32_t HOST_timekillevent(uint32_t id);

// Under the virtual clock: returns when every timer due at the current virtual
// time has fired and its callback has returned, so a program that moved the
// clock sees the timers of that time served.  Does nothing in real time.  Not
// for use inside a timer callback.
void HOST_timesettle();

// Timers waiting to fire (tests).
uint32_t HOST_timependingcount();
// Makes HOST_timesetevent fail (tests of the caller's failure path).
void HOST_timefailsetevent(bool fail);
// The timer's thread fires nothing for ms of real time from now, as a thread
// that a busy machine has not got round to running (tests); HOST_INFINITE
// holds it until the next call, and 0 lets it go.  Timers fall due meanwhile
// and fire once it goes on.
void HOST_timestall(uint32_t ms);
