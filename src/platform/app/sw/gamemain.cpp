// pigskinsw's game main: the start-up of every service in its order with the
// software display, the splash screens, the mode loop and the shutdown.
#include "platform/app/gamemain.h"
#include "frontend/femode.h"
#include "frontend/frontend.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "host/clock.h"
#include "host/memory.h"
#include "input/ctrl.h"
#include "platform/app.h"
#include "platform/app/sw/swmain.h"
#include "platform/appint.h"
#include "platform/archive.h"
#include "platform/disc.h"
#include "platform/heap.h"
#include "platform/save.h"
#include "platform/task.h"
#include "platform/tick.h"
#include "plays/profile.h"
#include "softbuild/display.h"
#include "sound/engine.h"
#include "sound/fx.h"

namespace {

// Inactive, the game thread waits until the program is active again; there
// is no pause lock to hold it.
void APP_waitwhileinactive()
{
    while (AppState == APP_INACTIVE)
        APP_waitactive();
}

void APP_startup()
{
    MEM_config.size = HOST_physicalmemory() >= GAME_LARGEMEMORY ? MEM_LARGE_SIZE : MEM_DEFAULT_SIZE;
    MEM_init(&MEM_config);
    AppState = APP_RUNNING;
    PAL_init();
    TASK_init(GAME_TASKS);
    const SwStartRecord start = {0, 1, 0};
    SW_startdisplay(&start);
    tick_timer(GAME_TICKRATE);
    if (TICK_rate == 0) APP_fatal("MM Timer failed - try restarting.\n");
    SND_probe();
    GAME_startfiles();
    FE_stubhook();
    ARC_init(GAME_ARCREQUESTS);
    DISP_gameticks = 0;

    APP_splash(142, -1, 0);
    HOST_sleep(GAME_SPLASHMS);
    APP_waitwhileinactive();
    APP_splash(134, -1, 1);
    HOST_sleep(GAME_SPLASHMS);
    APP_waitwhileinactive();

    GAME_openstore();
    PROF_loadall();
    UI_setmenuflags(GAME_MENUFLAGS);
    APP_waitwhileinactive();
    CTRL_init();
    CTRL_setpressmask(GAME_PRESSONLY);
    ARC_init(GAME_ARCREQUESTS);
    GAME_startvalues();
    FE_stubpassint(SAVE_loadsettingsfile());
    APP_waitwhileinactive();
}

void APP_shutdown()
{
    SAVE_savesettingsfile();
    FE_stubhook();
    // A quit in the middle of a game's set-up or a screen's frame skips the
    // mode's teardown, and its sounds go on playing from banks in the heap:
    // they stop before the heap goes, or the sound thread mixes freed memory.
    SND_shutdown();
    DISC_shutdown();
    SW_shutdowndisplay();
    PAL_shutdown();
    FE_freeteampics();
    // The save images are heap 0's: their slots go with it, not after it.
    SAVE_freeall();
    MEM_flushdeferred();
    TASK_shutdown();
    MEM_destroy();
    TICK_stop();
    APP_gameleaving = true;
    HOST_windowsend(APP_window, HOST_WM_DESTROY, 0, 0);
}

} // namespace

void APP_gamemain()
{
    APP_startup();
    GAME_modeloop();
    APP_shutdown();
}
