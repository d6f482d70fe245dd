// Placeholder until the pass-target overlay of game flow's presentation is
// built: its removal is noted.
#include "game/present.h"
#include "pending/trace.h"

void GAME_removepassoverlay()
{
    PENDING_note("GAME_removepassoverlay");
}
