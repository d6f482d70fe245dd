// Placeholder until the game flow is built: starting a game only
// notes the call and goes back to the front end, the controllers back in the
// menu key-map mode as a game's teardown leaves them.
#include "frontend/frontend.h"
#include "game/start.h"
#include "input/ctrl.h"
#include "input/keymap.h"
#include "pending/trace.h"
#include "platform/app/gamemain.h"

intptr_t GAME_start(int32_t slots)
{
    PENDING_note("GAME_start(%d)", slots);
    CTRL_setmode(CTRL_MODEMENU);
    GAME_moderecord.mode = GAME_frontend;
    return 0;
}
