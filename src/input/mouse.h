// The mouse pointer: what the controller slots need of it so far.
#pragma once

#include <cstdint>

// The controller slot of the mouse, -1 when none is registered.
void MOUSE_setcontrollerslot(int32_t slot);
int32_t MOUSE_getcontrollerslot();
// Once per tick from the controller polls: reads the mouse and writes the
// mouse slot's mask.
void MOUSE_update();
// The pointer's offset from its reference point as a stick, -255..255 on each
// axis (0 unless the mouse slot's mask has the mouse-stick bit).
void MOUSE_stickpos(int32_t* x, int32_t* y);
// A prm object left stack entry index: its hot spots now refer to newindex,
// or are let go with -1.  The result is not used.
int32_t MOUSE_prmmoved(int32_t index, int32_t newindex);
