// Force-feedback effects: what the device layer needs of them so far.
#pragma once

#include <cstdint>

// One instance of a named project effect on one device; it starts with the
// links of its device's effect list.
struct ForceEffect;

// Stops and releases an effect and takes it out of its device's list.
void FF_releaseeffect(ForceEffect* effect);

// The controller's background level 0..4.
void FF_setlevel(int32_t slot, int32_t level);
// The move effect of an assignment (type 1 wham, 3 smack, 2 and 7 moves, 4 spin).
void FF_play(int32_t slot, float angle, float magnitude, int32_t type);
// 1 when the controller slot has a force-feedback device, else 0.
int32_t FF_hasdevice(int32_t slot);
// The "Step" effect in a direction (radians) with a magnitude; result 0.
int32_t FF_step(int32_t slot, float angle, float magnitude);
