// The loading screen's start and stop in pigskin3d, the choice of its layout,
// and the return to the user's display mode when it ends.
#include "frontend/frontend.h"
#include "frontend/usersettings.h"
#include "game/fieldmode.h"
#include "game/records/state.h"
#include "game/setup.h"
#include "game/start.h"
#include "graphics/display.h"
#include "graphics/texpage.h"
#include "host/clock.h"
#include "host/handover.h"
#include "input/pointer.h"
#include "platform/app.h"
#include "platform/app/gamemain.h"
#include "platform/app/loadint.h"
#include "platform/bytes.h"
#include "platform/report.h"
#include "scene/view.h"

namespace {

constexpr uint16_t PRACTICE = 11;
constexpr uint32_t FRONTWIDTH = 640;
constexpr uint32_t FRONTHEIGHT = 480;
constexpr uint32_t DEPTH = 16;
// Where the blink counter starts: the caption first switches after 136 units
// over the matchup screen and after 91 units on the front end's screen.
constexpr int8_t INGAMEBLINK = static_cast<int8_t>(166);
constexpr int8_t FRONTBLINK = static_cast<int8_t>(211);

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

// Ends the loading thread: any message ends its loop, and it signals the
// handshake as it leaves.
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

// A game's views were made for the front end's screen while its loading
// screen ran: after the switch they cover the new screen.  The root stays the
// 640 x 480 the game start gave it, so their focal lengths and scales grow
// with the screen and the field is seen as at 640 x 480, only larger.
void LOAD_fitgameviews()
{
    const auto width = static_cast<uint16_t>(DISP_width());
    const auto height = static_cast<uint16_t>(DISP_height());
    if (GAME_mainview) VIEW_setsize(GAME_mainview, width, height);
    if (GAME_field.overlayview) VIEW_setsize(GAME_field.overlayview, width, height);
}

// Back to the user's screen size for whatever follows the front end, or to
// 640 x 480 (stored as the user's) when that size cannot be set.
void LOAD_restoremode()
{
    uint8_t* settings = FE_usersettings.bytes;
    uint16_t width = BYTES_le16(settings + USET_SCREENWIDTH);
    uint16_t height = BYTES_le16(settings + USET_SCREENHEIGHT);
    if (width != DISP_width()) {
        // Not while the program is inactive: the window thread holds the
        // pause lock until it is active again.
        APP_pausecheck();
        if (!DISP_setmode(width, height, DEPTH)) {
            DISP_setmode(FRONTWIDTH, FRONTHEIGHT, DEPTH);
            BYTES_putle16(settings + USET_SCREENWIDTH, FRONTWIDTH);
            BYTES_putle16(settings + USET_SCREENHEIGHT, FRONTHEIGHT);
            BYTES_putle16(settings + USET_SCREENSIZE, 0xFFFF);
        }
        LOAD_fitgameviews();
    }
    if (FE_viewports.main) VIEW_setsize(FE_viewports.main, DISP_width(), DISP_height());
    if (FE_viewports.second) VIEW_setsize(FE_viewports.second, DISP_width(), DISP_height());
    if (GAME_setup.kind == PRACTICE && MOUSE_contextmode() == MOUSE_MODEPLAY) MOUSE_popcontext(MOUSE_MODEPLAY);
    MOUSE_shutdown();
    MOUSE_init();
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
    LoadScreen& s = LOAD_screen;
    if (s.thread) {
        APP_report("LOAD_start - LOADING THREAD RUNS ALREADY\n");
        return;
    }
    s.ingame = LOAD_ingamelayout();
    int8_t blinkstart;
    LOAD_freepictures(); // anything an unfinished earlier screen left
    if (s.ingame) {
        LOAD_setupgame();
        blinkstart = INGAMEBLINK;
    } else {
        if (DISP_width() != FRONTWIDTH) DISP_setmode(FRONTWIDTH, FRONTHEIGHT, DEPTH);
        LOAD_setupfront();
        blinkstart = FRONTBLINK;
    }
    // The last drawn progress starts at 0 with the progress, as in the first
    // screen of a run: one left from an earlier screen could equal this
    // screen's first step, which the thread would then never draw.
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
    if (s.thread) {
        LOAD_endthread();
        s.drawn = static_cast<uint8_t>(s.progress);
        s.progress = 100;
        LOAD_draw();
        LOAD_freepictures();
    }
    if (GAME_moderecord.mode != FE_mode) LOAD_restoremode();
}
