// Placeholder until the game flow is built: the set-up words exist, a quit
// request goes to the front end's quit request, and whether a saved game is
// present is a value the tests set (and the saved game's loads and clears).
#include "frontend/filekinds.h"
#include "game/resume.h"
#include "game/setup.h"
#include "pending/game_values.h"
#include "pending/trace.h"
#include "platform/app.h"
#include "scene/hooks.h"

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
    return static_cast<uint16_t>(FE_quitrequest());
}

namespace {

// The frame render asks the quit question; the weather asks for a saved game.
[[maybe_unused]] const bool scenehookset = [] {
    SCENE_hooks.quitcheck = PAUSE_check;
    SCENE_hooks.savedgamepresent = GAME_savedgamepresent;
    return true;
}();

} // namespace
