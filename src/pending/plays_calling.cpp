// Placeholder until the play-calling screen is built: it draws nothing; once
// opened it takes the plays the coach called (state 1 closes at once).
#include "game/state.h"
#include "pending/trace.h"
#include "plays/playcalling.h"

void PCALL_create(DisplayLayer*, uint16_t archive)
{
    PENDING_note("PCALL_create(%u)", archive);
}

void PCALL_free() {}

void PCALL_frame()
{
    if (GAME_play.playcallstate == 1) GAME_play.playcallstate = 0;
}
