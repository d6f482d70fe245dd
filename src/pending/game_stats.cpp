// Placeholder until the per-play statistics are built: what the rules hand
// them is only noted.
#include "game/stats.h"
#include "pending/trace.h"

void PSTAT_creditplay(int32_t lastevent, int32_t spoty)
{
    PENDING_note("PSTAT_creditplay(%d,%d)", lastevent, spoty);
}

void PSTAT_driveresult(int32_t result, int32_t flags)
{
    PENDING_note("PSTAT_driveresult(%d,%d)", result, flags);
}

void PSTAT_driveplay()
{
    PENDING_note("PSTAT_driveplay");
}

void PSTAT_safety()
{
    PENDING_note("PSTAT_safety");
}

void PSTAT_teamstat(int32_t side, int32_t stat)
{
    PENDING_note("PSTAT_teamstat(%d,%d)", side, stat);
}
