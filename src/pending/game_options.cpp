// Placeholder until game flow builds the penalty-levels screen: it is only
// noted.
#include "game/options.h"
#include "pending/trace.h"

void GAME_penaltylevels()
{
    PENDING_note("GAME_penaltylevels");
}
