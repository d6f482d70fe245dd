// Placeholder until the play in progress is built: the ball is always dead.
#include "game/playstate.h"

int32_t GAME_balldead()
{
    return 1;
}
