// The host clock: a 32-bit millisecond count that wraps, as the tick-count
// and multimedia-time services give it.  Real by default; in virtual mode the
// time moves only when the program sleeps or waits, by the time it waits, so
// runs are deterministic and fast.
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
