// Placeholder until the rest of the in-game line-ups is built: the team
// pictures are only noted.
#include "game/lineup.h"
#include "pending/trace.h"

void LINEUP_createteampictures()
{
    PENDING_note("LINEUP_createteampictures");
}

void LINEUP_freeteampictures() {}

// Until the substitution screens are built: a slot takes its own position only.
int32_t LINEUP_positionfits(int32_t slotcode, int32_t position)
{
    return slotcode == position ? 1 : 0;
}
