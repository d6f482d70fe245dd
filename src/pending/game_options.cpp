// Placeholder until game flow keeps the game options: they are held here,
// where the front end writes them and the tests read them; the penalty-levels
// screen is only noted.
#include "game/options.h"
#include "pending/trace.h"

GameOptions GAME_options = {};

void GAME_penaltylevels()
{
    PENDING_note("GAME_penaltylevels");
}
