// Tick timer: 100 timer ticks a second for the system tasks and tick waits,
// the serve thread of the driver service, the system-task table and the
// secondary timer.
#pragma once

#include <atomic>
#include <cstdint>

// Ticks per second; 0 while the timer is stopped or broken.
extern std::atomic<uint32_t> TICK_rate;

// ---- the tick timer ----------------------------------------------------------

// Starts (or restarts) the timer; a rate outside 1..10000 becomes 100, one
// above 1000 fails, and so does a start whose first tick does not come (its
// timer's thread and the tick thread given all the time a busy machine takes
// to run them).  The caller reads TICK_rate: 0 means the timer failed.  The
// result is the multimedia timer's error when its device is missing, else 0.
uint32_t tick_timer(uint32_t rate);
void TICK_stop();
// The multimedia timer's callback (exposed for tests).
void TICK_fire(uint32_t id, uint32_t message, uintptr_t user, uintptr_t reserved1, uintptr_t reserved2);

// The driver service: run once per timer firing on the serve thread.  Null
// removes it and ends the thread.
using TickService = void (*)(uintptr_t unused);
void TICK_setservice(TickService routine);

// ---- tick counts and waits (counter A, reset by each start) -----------------

uint32_t TICK_count();
uint32_t TICK_since(uint32_t count);
uint32_t TICK_delta();
uint32_t TICK_reset();
uint32_t TICK_setalarm(uint32_t ticks);
int TICK_alarmdue();
// The waits run the system tasks meanwhile; with the timer stopped they end
// at once instead of waiting for ticks that never come.
int TICK_waitalarm();
uint32_t TICK_wait(uint32_t ticks);
uint32_t TICK_runfor(uint32_t ticks);

// Counter B: never reset, the clock of the system tasks.
uint32_t TICK_systemcount();
// How often a stall of more than a second reset the due time (tests).
uint32_t TICK_resyncs();
// The next due time in host-clock milliseconds (tests).
uint32_t TICK_nextdue();
// Whether the tick thread has counted every wake-up given to it (tests).
bool TICK_idle();
// The real time a start gives its threads to bring the first tick, in ms
// (tests; 0 restores the ten seconds).
void TICK_setfirsttickwait(uint32_t ms);

// ---- tick hooks: run by the tick thread on every tick -----------------------

using TickHook = void (*)();
int TICK_addhook(TickHook hook);
void TICK_removehook(TickHook hook);
void TICK_clearhooks();
uint32_t TICK_hookcount();
void TICK_holdhooks();
void TICK_releasehooks();

// ---- system tasks -------------------------------------------------------------

// Called with the argument of TASK_runsystemtasks and how many ticks late it runs.
using SystemTaskRoutine = uint32_t (*)(uintptr_t argument, uint32_t late);

constexpr uint32_t TASK_SYSTEMSLOTS = 16;
// The result of addsystemtask when every slot is taken: no due tick is negative.
constexpr int64_t TASK_SYSTEMFULL = -1;

// Returns the first due tick (counter B + first delay), or TASK_SYSTEMFULL.
// A routine already in the table keeps its slot and takes the new timing.
int64_t addsystemtask(SystemTaskRoutine routine, uint32_t period, uint32_t firstdelay);
void TASK_removesystemtask(SystemTaskRoutine routine);
// Runs the due system tasks, at most once per tick; the OR of their results.
uint32_t TASK_runsystemtasks(uintptr_t argument);

// ---- the secondary timer --------------------------------------------------------

using SecondaryCallback = void (*)();
constexpr uint32_t TMR2_SLOTS = 8;

// 0, or the report's result (1) when its thread cannot start.
int wininittimer();
void TMR2_add(SecondaryCallback routine);
void TMR2_remove(SecondaryCallback routine);
void TMR2_stop();
void TMR2_signal();
// Whether the secondary timer thread exists (tests).
bool TMR2_running();
