// Placeholder until force-feedback effects are built: no effect is ever
// created, so there is none to release; levels and move effects are noted,
// and no slot has a device.
#include "input/ff.h"
#include "pending/trace.h"

void FF_releaseeffect(ForceEffect*) {}

void FF_setlevel(int32_t slot, int32_t level)
{
    PENDING_note("FF_setlevel(%d,%d)", slot, level);
}

void FF_play(int32_t slot, float, float, int32_t type)
{
    PENDING_note("FF_play(%d,%d)", slot, type);
}

int32_t FF_hasdevice(int32_t)
{
    return 0;
}

int32_t FF_step(int32_t slot, float, float)
{
    PENDING_note("FF_step(%d)", slot);
    return 0;
}
