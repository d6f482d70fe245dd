// Placeholder until the game flow is built: the set-up words exist, and a quit
// request is answered as if the user confirmed it.
#include "game/setup.h"
#include "pending/trace.h"
#include "platform/app.h"

GameSetup GAME_setup = {};
GameConditions GAME_conditions = {};

uint16_t PAUSE_check()
{
    PENDING_note("PAUSE_check");
    AppState = APP_QUIT;
    return 0;
}
