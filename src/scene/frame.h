// The frame render that every screen calls once a frame, the game ticks of
// the frame, and the discarding of the frame's transient objects.
#pragma once

#include "platform/framestate.h"
#include "scene/view.h"

#include <cstdint>

// The game tick counter at the previous frame; the frame's game ticks are
// VIEW_frameticks (platform/framestate.h).
extern uint32_t VIEW_tickstamp;
// Its low byte changes with every frame render: readers compare it with a
// copy to see that a new frame began.
extern uint32_t VIEW_frameparity;

// Draws every active viewport, presents and paces the frame, holds the game
// thread while the program is inactive, counts the frame's game ticks, throws
// away the root layer's objects and runs the system tasks.
void VIEW_renderframe();
// Throws away the root layer's objects now (between screens).
void VIEW_cleartransient();
// Called before anything a frame being drawn may still use is freed or
// changed.  Frames are drawn on the calling thread, so it has nothing to wait for.
void VIEW_syncdraw();

// 1 in game, 2 on other screens; kept for callers, read by nothing else.
void VIEW_setscenemode(uint32_t mode);
uint32_t VIEW_getscenemode();
// Does nothing; the on-field set-up calls it once.
void VIEW_nop(Viewport* view, ...);
