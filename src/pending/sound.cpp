// Placeholder until the sound engine is built: there is no sound driver.
#include "pending/trace.h"
#include "sound/engine.h"

void SND_probe()
{
    PENDING_note("SND_probe");
}

intptr_t SND_driverstartstop(uint32_t, uintptr_t, intptr_t lparam)
{
    PENDING_note("SND_driverstartstop(%ld)", static_cast<long>(lparam));
    return 0;
}
