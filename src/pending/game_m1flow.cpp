// Placeholder until the play sequence is on this branch: the next play is
// only noted; a free kick's set-up puts the ball on the kicking team's 30
// with down -1 and lets the next post-play step run.
#include "game/postplay.h"
#include "game/state.h"
#include "pending/trace.h"

void GAME_nextplay()
{
    PENDING_note("GAME_nextplay");
}

void GAME_freekicksetup()
{
    PENDING_note("GAME_freekicksetup");
    GAME_play.down = -1;
    GAME_play.line = -(20 << 20);
    GAME_play.ballspotx = 0;
    if (GAME_play.postplaytimer == 0) GAME_play.postplaytimer = 1;
}
