// pigskinsw's loading screen: its start and stop around the shared loading
// thread, the choice of its layout, and the thread held while the program is
// inactive or a system box is up.
#include "frontend/frontend.h"
#include "game/records/state.h"
#include "game/setup.h"
#include "game/start.h"
#include "graphics/display.h"
#include "graphics/texpage.h"
#include "host/clock.h"
#include "host/handover.h"
#include "platform/app.h"
#include "platform/app/gamemain.h"
#include "platform/app/loadint.h"
#include "platform/app/sw/swload.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "scene/view.h"

namespace {

constexpr uint16_t PRACTICE = 11;
// Where the blink counter starts: the picture first switches after 136 units
// in game and after 91 on the front end's screen.
constexpr int8_t INGAMEBLINK = static_cast<int8_t>(166);
constexpr int8_t FRONTBLINK = static_cast<int8_t>(211);

// The services hold the loading thread through these while a system box is
// up; no display hook is linked, so nothing of the display is released.
[[maybe_unused]] const bool holdsset = [] {
    APP_holds.loadsuspend = LOAD_suspend;
    APP_holds.loadresume = LOAD_resume;
    return true;
}();

void LOAD_freetexture(Texture*& texture)
{
    if (texture) TEX_free(texture);
    texture = nullptr;
}

void LOAD_freepictures()
{
    LoadScreen& s = LOAD_screen;
    LOAD_freetexture(s.caption);
    LOAD_freetexture(s.blinka);
    LOAD_freetexture(s.blinkb);
}

// Any message ends the thread's loop; it signals the handshake as it leaves.
void LOAD_endthread()
{
    LoadScreen& s = LOAD_screen;
    LOAD_suspendthread(1); // a held thread would never see the message
    s.handshake = EVT_create();
    if (HOST_threadpost(s.threadid, LOAD_STOPMESSAGE, 0, 0)) EVT_wait(s.handshake);
    EVT_close(s.handshake);
    s.handshake = nullptr;
    HOST_threadwait(s.thread, HOST_INFINITE);
    HOST_threadclose(s.thread);
    s.thread = nullptr;
    s.threadid = 0;
}

} // namespace

bool LOAD_ingamelayout()
{
    ModeRoutine mode = GAME_moderecord.mode;
    bool game = mode == GAME_start || mode == GAME_resumemode || mode == LOAD_finishmode;
    return game && GAME_setup.kind != PRACTICE;
}

void LOAD_freetiles()
{
    for (Texture*& tile : LOAD_screen.tiles)
        LOAD_freetexture(tile);
}

void LOAD_start()
{
    if (LOAD_stephook) LOAD_stephook("LOAD_start");
    LoadScreen& s = LOAD_screen;
    if (s.thread) {
        APP_report("LOAD_start - LOADING THREAD RUNS ALREADY\n");
        return;
    }
    LOAD_freepictures(); // anything an unfinished earlier screen left
    LOAD_capturetiles();
    s.ingame = LOAD_ingamelayout();
    int8_t blinkstart;
    if (s.ingame) {
        LOAD_setupgame();
        blinkstart = INGAMEBLINK;
    } else {
        LOAD_setupfrontend();
        blinkstart = FRONTBLINK;
    }
    s.progress = 0;
    s.drawn = 0;
    s.blink = 0;
    s.draws = 0;
    LOAD_setblinkcounter(blinkstart, HOST_tickcount());

    s.handshake = EVT_create();
    s.thread = HOST_threadcreate(LOAD_thread, nullptr, 0, false);
    if (!s.thread) {
        APP_report("LOAD_start - NO LOADING THREAD\n");
        LOAD_freepictures();
    } else {
        s.threadid = HOST_threadid(s.thread);
        EVT_wait(s.handshake);
    }
    EVT_close(s.handshake);
    s.handshake = nullptr;
}

void LOAD_stop()
{
    LoadScreen& s = LOAD_screen;
    if (!s.thread) return;
    LOAD_endthread();
    s.drawn = static_cast<uint8_t>(s.progress);
    s.progress = 100;
    LOAD_draw();
    LOAD_freepictures();
    Viewport* view = LOAD_frontlayout() ? FE_viewports.main : GAME_mainview;
    if (view) VIEW_setsize(view, DISP_width(), DISP_height());
}

void LOAD_suspend()
{
    if (LOAD_stephook) LOAD_stephook("LOAD_suspend");
    LOAD_suspendthread(0);
}

void LOAD_resume()
{
    if (LOAD_stephook) LOAD_stephook("LOAD_resume");
    LOAD_suspendthread(1);
}
