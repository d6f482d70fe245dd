// Force-feedback effects: what the device layer needs of them so far.
#pragma once

// One instance of a named project effect on one device; it starts with the
// links of its device's effect list.
struct ForceEffect;

// Stops and releases an effect and takes it out of its device's list.
void FF_releaseeffect(ForceEffect* effect);
