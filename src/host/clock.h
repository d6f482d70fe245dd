// The host clock: a 32-bit millisecond count that wraps, as the tick-count
// and multimedia-time services give it.  Real by default; in virtual mode the
// time moves only when the program sleeps or waits, by the time it waits, so
// runs are deterministic and fast.  The clock starts in the mode that
// PIGSKIN_CLOCK names ("virtual", else real), so every program, test programs
// included, runs in the configured time before it loads its settings.
//
// Virtual time is one count for the whole process: a thread that sleeps or
// times out moves it on by its own time, whatever other threads do meanwhile.
// A run is deterministic as far as its threads hand over to each other in a
// fixed order.
#pragma once

#include <cstdint>

constexpr uint32_t HOST_INFINITE = 0xFFFFFFFFu;

// Milliseconds since the clock started (wraps after 49.7 days).
uint32_t HOST_tickcount();

// Sleeps the calling thread; 0 only yields the processor.  In virtual mode the
// clock moves on by the time slept.
void HOST_sleep(uint32_t ms);

// Gives up the rest of the time slice (Sleep(0)); never moves the virtual clock.
void HOST_yield();

// A high-resolution counter and its frequency (counts a second).
uint64_t HOST_perfcount();
uint64_t HOST_perffrequency();

bool HOST_clockisvirtual();

// Switches the clock to virtual time starting at start_ms (tests), or back to
// real time.  Also set from PIGSKIN_CLOCK by HOST_settingsload.
void HOST_clocksetvirtual(bool on, uint32_t start_ms = 0);

// Moves the virtual clock on by ms without sleeping (tests).
void HOST_clockadvance(uint32_t ms);

// One turn of a loop that waits for the clock itself to move (a frame wait
// that yields until a tick has passed): yields, and in virtual time also moves
// the clock on by 1 ms, since a yield alone would never end such a loop.
void HOST_clockspin();

// ---- waits for the clock or another thread to move --------------------------
// A count that every move of the virtual clock (a sleep, a spin, an advance, a
// time-out, a switch of mode) and every HOST_clocknudge steps on.  A thread
// that polls for something another thread changes under the virtual clock
// reads the count first, then looks, and waits with HOST_clockwaitmoves when
// it found nothing: whatever changes after the read wakes it, so it misses
// nothing a yielding poll would see, and spends no processor time meanwhile.
uint32_t HOST_clockmoves();
// Blocks until the count differs from seen, for at most ms of real time (a
// bound for a thread that is gone); never moves the virtual clock.
void HOST_clockwaitmoves(uint32_t seen, uint32_t ms);
// Steps the count on and wakes its waiters: called after a change that a
// thread polling under the virtual clock may wait for.
void HOST_clocknudge();

// ---- for the host's own waits ------------------------------------------------
// A wait with a time-out of ms (neither 0 nor HOST_INFINITE) really blocks for
// HOST_waitslice(ms): all of ms in real time, at most HOST_VIRTUAL_GRACE_MS in
// virtual time, so that other threads get a short real chance to satisfy it.
// When it was not satisfied, HOST_waitexpired(ms) moves the virtual clock on by
// the whole ms (and does nothing in real time), so the time-out costs virtual
// time as if the wait had lasted, without the real wait.  A wait that is
// satisfied does not move the virtual clock.
constexpr uint32_t HOST_VIRTUAL_GRACE_MS = 2;
uint32_t HOST_waitslice(uint32_t ms);
void HOST_waitexpired(uint32_t ms);
