// Game main: the start-up of every service in its order, the mode loop, and
// the shutdown in its order.
#include "platform/app/gamemain.h"

#include "frontend/femode.h"
#include "frontend/frontend.h"
#include "game/setup.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "host/clock.h"
#include "host/memory.h"
#include "input/ctrl.h"
#include "platform/app.h"
#include "platform/appint.h"
#include "platform/archive.h"
#include "platform/disc.h"
#include "platform/heap.h"
#include "platform/save.h"
#include "platform/task.h"
#include "platform/tick.h"
#include "plays/profile.h"
#include "scene/frame.h"
#include "sound/engine.h"

#include <cstring>

ModeRoutine GAME_frontend = FE_mode;
void (*GAME_splashpreload)(ArchiveHandle archive) = FE_preloadteampics;

namespace {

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

void GAME_startup()
{
    MEM_config.size = HOST_physicalmemory() >= GAME_LARGEMEMORY ? MEM_LARGE_SIZE : MEM_DEFAULT_SIZE;
    MEM_init(&MEM_config);
    AppState = APP_RUNNING;
    PAL_init();
    TASK_init(GAME_TASKS);
    DISP_start(nullptr);
    tick_timer(GAME_TICKRATE);
    if (TICK_rate == 0) APP_fatal("MM Timer failed - try restarting.\n");
    SND_probe();
    GAME_startfiles();
    FE_stubhook();
    ARC_init(GAME_ARCREQUESTS);
    DISP_gameticks = 0;

    GAME_splash(142, -1, 0);
    HOST_sleep(GAME_SPLASHMS);
    APP_pausecheck();
    GAME_splash(134, -1, 1);
    HOST_sleep(GAME_SPLASHMS);
    APP_pausecheck();

    GAME_openstore();
    PROF_loadall();
    UI_setmenuflags(GAME_MENUFLAGS);
    APP_pausecheck();
    CTRL_init();
    CTRL_setpressmask(GAME_PRESSONLY);
    ARC_init(GAME_ARCREQUESTS);
    GAME_startvalues();
    FE_stubpassint(SAVE_loadsettingsfile());
    // No divide-fault filter goes up here: code that can divide by zero uses
    // the saturating divisions of divide.h, which give what the filter gave.
    APP_pausecheck();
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
}

void GAME_shutdown()
{
    SAVE_savesettingsfile();
    FE_stubhook();
    DISC_shutdown();
    DISP_shutdown();
    PAL_shutdown();
    // The team-select pictures' block is the heap's too.
    FE_freeteampics();
    MEM_flushdeferred();
    // The task list lives in heap 0: it goes with the heap, not after it.
    TASK_shutdown();
    MEM_destroy();
    TICK_stop();
    APP_gameleaving = true;
    HOST_windowsend(APP_window, HOST_WM_DESTROY, 0, 0);
}

} // namespace

void GAME_main()
{
    GAME_startup();
    GAME_modeloop();
    GAME_shutdown();
}
