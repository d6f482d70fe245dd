// Placeholder until the rest of the in-game line-ups is built: the team
// pictures are only noted.
#include "game/lineup.h"
#include "pending/trace.h"

void LINEUP_createteampictures()
{
    PENDING_note("LINEUP_createteampictures");
}

void LINEUP_freeteampictures() {}
