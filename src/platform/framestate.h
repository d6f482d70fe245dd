// What the services know of the frame: its game ticks, which the task list
// counts, and the wait for a frame being drawn.  The scene sets both.
#pragma once

#include <cstdint>

// The game ticks of the current frame (1..15), counted by the frame render
// and read by everything that moves once per game tick.
extern uint16_t VIEW_frameticks;

// Called by MEM_flushdeferred before it frees anything, so that a frame being
// drawn is done with the blocks; the scene sets it (VIEW_syncdraw).
extern void (*MEM_drawsynchook)();
