// Placeholder until the game flow is built: the set-up words exist, a quit
// request is answered as if the user confirmed it, and whether a saved game
// is present is a value the tests set.
#include "game/resume.h"
#include "game/setup.h"
#include "pending/game_values.h"
#include "pending/trace.h"
#include "platform/app.h"

GameSetup GAME_setup = {};
GameConditions GAME_conditions = {};
int32_t PENDING_savedgame = 0;

int32_t GAME_savedgamepresent()
{
    return PENDING_savedgame;
}

uint16_t PAUSE_check()
{
    PENDING_note("PAUSE_check");
    AppState = APP_QUIT;
    return 0;
}
