// Game main of pigskin3d: the start-up of every service in its order, the mode
// loop, and the shutdown in its order.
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
#include "sound/fx.h"

#include <cstring>

namespace {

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

void GAME_shutdown()
{
    SAVE_savesettingsfile();
    FE_stubhook();
    // A quit in the middle of a game's set-up or a screen's frame skips the
    // mode's teardown, and its sounds go on playing from banks in the heap:
    // they stop before the heap goes, or the sound thread mixes freed memory.
    SND_shutdown();
    DISC_shutdown();
    DISP_shutdown();
    PAL_shutdown();
    // The team-select pictures' block is the heap's too.
    FE_freeteampics();
    // The save images are heap 0's: their slots go with it, not after it.
    SAVE_freeall();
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
