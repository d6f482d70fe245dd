// Placeholder until the league's statistics screens are built: each opener
// notes its call and pushes nothing, so the menu that called it stays.
#include "frontend/statscreens.h"
#include "pending/trace.h"

void FE_standingsopen()
{
    PENDING_note("FE_standingsopen");
}

void FE_playerstatsopen()
{
    PENDING_note("FE_playerstatsopen");
}

void FE_teamstatsopen()
{
    PENDING_note("FE_teamstatsopen");
}

void FE_teamrankingsopen()
{
    PENDING_note("FE_teamrankingsopen");
}

void SCOUT_setteams(uint16_t away, uint16_t home)
{
    PENDING_note("SCOUT_setteams(%u,%u)", away, home);
}

void SCOUT_open()
{
    PENDING_note("SCOUT_open");
}

void FE_injuryreportopen(int32_t fromgame)
{
    PENDING_note("FE_injuryreportopen(%d)", fromgame);
}

void FE_awardsopen()
{
    PENDING_note("FE_awardsopen");
}
