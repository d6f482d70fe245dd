// Bounded hand-overs between threads: one thread yields until another has
// reached a point, for at most a stated real time.
#pragma once

#include <cstdint>

// Yields until done(arg) holds or ms of real time have passed, whatever the
// clock's mode: the bound only keeps a caller from waiting for ever on a
// thread that is gone, and game time must not see it (the virtual clock does
// not move).  True when done held.
bool HOST_yielduntil(bool (*done)(void*), void* arg, uint32_t ms);
