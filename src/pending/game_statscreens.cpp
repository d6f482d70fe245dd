// Placeholder until the in-game statistics screens are built: their
// launchers, called from the in-game STATISTICS menu, are only noted.
#include "game/pause.h"
#include "pending/trace.h"

void PAUSE_opengamestats()
{
    PENDING_note("PAUSE_opengamestats");
}

void PAUSE_openstats()
{
    PENDING_note("PAUSE_openstats");
}
