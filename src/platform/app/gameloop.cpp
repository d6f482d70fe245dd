// The parts of game main both programs run: the start values of the game and
// front-end globals, and the mode loop.
#include "platform/app/gamemain.h"

#include "frontend/femode.h"
#include "frontend/frontend.h"
#include "game/cointoss.h"
#include "game/modes.h"
#include "game/setup.h"
#include "input/ctrl.h"
#include "platform/app.h"
#include "platform/task.h"
#include "scene/frame.h"

#include <cstring>

ModeRoutine GAME_frontend = FE_mode;
void (*GAME_splashpreload)(ArchiveHandle archive) = FE_preloadteampics;

// The start values of the next game and of the front end's globals.
void GAME_startvalues()
{
    VIEW_frameticks = 1;
    VIEW_tickstamp = 1;
    GAME_setup.teams[0] = 19;
    GAME_setup.teams[1] = 3;
    GAME_setup.viewer = 0;
    GAME_conditions.stadium = 0;
    std::memset(GAME_setup.sides, 0, sizeof GAME_setup.sides);
    GAME_setup.quarterlength = 300;
    GAME_moderecord.mode = GAME_frontend;
    GAME_setup.kind = 0;
    FE_viewports.main = nullptr;
    FE_viewports.second = nullptr;
}

// Each frame: poll the controllers, run the mode, run the due tasks.  The
// pause check is in the frame render every mode calls.
void GAME_modeloop()
{
    while (GAME_moderecord.mode && AppState != APP_QUIT) {
        uint32_t slots = CTRL_pollpressed();
        GAME_moderecord.mode(static_cast<int32_t>(slots));
        TASK_run();
        if (AppState == APP_BACKTOFRONTEND) GAME_moderecord.mode = GAME_frontend;
    }
    // A quit that came while the game was being set up (the loading screen
    // shows frames of its own) never reached the game's frame, one that came
    // in the coin toss, whose frame does not look for it, neither, and one
    // that came in the "FINAL" wait never reaches the wait's own teardown:
    // the game ends here as it would have there, before the heap its records
    // live in goes.
    const ModeRoutine mode = GAME_moderecord.mode;
    if (AppState == APP_QUIT && (mode == GAME_frame || mode == TOSS_frame || mode == GAME_finalmode)) GAME_quit();
}
