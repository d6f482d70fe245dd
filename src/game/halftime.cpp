// The halftime menu: shown once a game, at the start of the third quarter,
// when a human plays; its items and the replay it may ask for.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/menuctl.h"
#include "frontend/screen.h"
#include "frontend/statscreens.h"
#include "frontend/toolkit.h"
#include "game/eventqueue.h"
#include "game/fieldmode.h"
#include "game/fieldtext.h"
#include "game/lineup.h"
#include "game/officials.h"
#include "game/pause.h"
#include "game/pauseint.h"
#include "game/postplay.h"
#include "game/quit.h"
#include "game/replay.h"
#include "game/state.h"
#include "input/ctrl.h"
#include "league/season.h"
#include "onfield/kick.h"
#include "platform/app.h"
#include "platform/task.h"
#include "scene/frame.h"
#include "scene/uniform.h"
#include "scene/weather.h"
#include "sound/crowd.h"
#include "sound/speech.h"

#include <cstdio>

namespace {

// Holds the game in HALFTIME_run while the halftime menu is up. That function quiets the sound,
// hides the field's messages and effects, then loops: build the scene, run the screen, tear both
// down, and play a replay if one was asked for. Menu items talk to the loop through
// PAUSE_state.replay and end the screen by pushing a null one. After a replay the menu is normally
// built again with its cursor on the replay item. PAUSE_current.halftimeshown keeps a finished
// menu from coming back until HALFTIME_reset.
constexpr const char* HELP = "~G ~I = MOVE CURSOR.|ENTER = SELECT OPTION.|SPACEBAR, ESC = RETURN TO GAME.| |~2 OR "
                             "~3.@~4|   ~5|   LEFT/~8 RETURN TO GAME.|   ~6| |~1 OR ~3.@~G ~I = MOVE CURSOR.|BUT2 = "
                             "SELECT OPTION.|START, BUT3 = RETURN TO GAME.| |~1 OR ~2.";
constexpr uint8_t ITEMS = 8;
// Positions in the items table, which must be kept in step with its order.
constexpr int32_t REPLAYITEM = 5, SCOREBOARDITEM = 7;
constexpr uint32_t SCORESLOT = 3;
// The screen machine's extra object slots and events as the pause menu's.
constexpr uint32_t EXTRASLOTS = 90, WORKBYTES = 2048, EVENTS = 20, FIRSTSLOT = 34;
constexpr uint32_t PRESSMASK = 0x90000;
constexpr uint32_t SPEECHDONE = 0x80000;
constexpr int32_t RENDERFRAMES = 3;
constexpr int32_t SCOREBOARDWEEKS = 20;
const PrmPictureTable EMPTYPICTURES = {};

void resume(MenuItem*)
{
    SCREEN_push(nullptr);
}
void gamestats(MenuItem*)
{
    PAUSE_state.selector = 0;
    PAUSE_opengamestats();
}
void individualstats(MenuItem*)
{
    PAUSE_openstats();
}
void userstats(MenuItem*)
{
    FE_vsrecordsopen(PAUSE_ANYCONTROLLER);
}
void injuryreport(MenuItem*)
{
    FE_injuryreportside(PAUSE_state.side);
    FE_injuryreportopen(1);
}
void viewcurrent(MenuItem*)
{
    // With nothing recorded the item does nothing and the menu stays up.
    if (REPLAY_isavailable() == 0) return;
    // Only leaves a request. HALFTIME_run plays the replay after SCREEN_run has returned and the
    // menu's scene has been freed.
    PAUSE_state.replay = PAUSE_REPLAYRECORDED;
    SCREEN_push(nullptr);
}
void scoringsummary(MenuItem*)
{
    PAUSE_openscoring();
}
void scoreboard(MenuItem*)
{
    PAUSE_openscoreboard();
}

MenuItem items[ITEMS] = {
    {"RESUME GAME", 0, 0, nullptr, resume},
    {"GAME STATS", 0, 0, nullptr, gamestats},
    {"INDIVIDUAL STATS", 0, 0, nullptr, individualstats},
    {"USER STATS", 0, 0, nullptr, userstats},
    {"INJURY REPORT", 0, 0, nullptr, injuryreport},
    {"INSTANT REPLAY", 0, 0, nullptr, viewcurrent},
    {"SCORING SUMMARY", 0, 0, nullptr, scoringsummary},
    {"SCORE BOARD", 0, 0, nullptr, scoreboard},
};

// texts holds pointers into scores, so the score strings live here and not on the stack of enter.
struct HalftimeBox {
    const char* texts[FE_MENUSLOTS];
    char scores[2][8];
    MessageLines strings;
    MenuSpec shape;
    OptionList options;
};
HalftimeBox box;
// Makes enter place the cursor on INSTANT REPLAY when the menu returns from a replay.
bool replayfirst = false;

void enter(void*)
{
    // Drops any earlier request, so that a value found after SCREEN_run was set during this
    // showing.
    PAUSE_state.replay = 0;
    for (const char*& text : box.texts)
        text = nullptr;
    box.strings = {FE_MENUSLOTS, box.texts};
    for (int32_t side = 0; side < 2; ++side) {
        std::snprintf(box.scores[side], sizeof box.scores[side], "%d", GAME_state.scores[side]);
        // SCORESLOT is one above the array index: side 0 goes to texts[2] and side 1 to texts[3].
        box.texts[SCORESLOT - 1 + static_cast<uint32_t>(side)] = box.scores[side];
    }
    box.shape = {UI_MENUSOUNDS,   0,
                 nullptr,         0,
                 FE_FIRSTSLOT,    FE_secondslot(FE_HALFTIMEROWS),
                 FE_HALFTIMEROWS, ITEMS,
                 items,           &items[replayfirst ? REPLAYITEM : 0]};
    OptionListSpec shape = {
        &box.options,  &box.shape, &box.strings, FE_PRIM_HALFTIMEBOX, FE_PRIM_HALFTIMEBOXBAR, {FE_PRIM_MENUPOPUP, -1},
        MENU_SLIDENONE};
    MENU_createoptionlist(&shape);
    // The score board is open only in a season game before week 20: week 19 keeps the item, week
    // 20 disables it, and so does any other kind of game.
    if (!(GAME_state.kind == GAMEKIND_SEASON && SEAS_gameweek() < SCOREBOARDWEEKS))
        UI_menuenableitem(box.options.menu, &items[SCOREBOARDITEM], 0);
}

int32_t event(void*, Control*, int32_t code)
{
    // Both leave the menu for the game without a replay request, so the loop in HALFTIME_run ends.
    if (code == UI_ESC || code == UI_PAUSE) {
        MENU_soundselect();
        SCREEN_push(nullptr);
        return SCREEN_HANDLED;
    }
    return MENU_optionlistevent(&box.options, code);
}

void leave(void*)
{
    MENU_freeoptionlist(&box.options);
}

void gamefonts()
{
    const int32_t* fonts = GAME_field.fonts;
    prmSetTextFonts(fonts[0], fonts[0], fonts[1], fonts[2]);
}

void closeinfo()
{
    PAUSE_closeinfobox();
    MSG_hidepbp();
    MSG_hidelayer();
}

} // namespace

ScreenDescriptor PAUSE_halftimescreen = {
    enter, event,          leave, HELP, "HALFTIMEinfo", nullptr, SCREEN_DEFAULTBACKDROP, PAUSE_ANYCONTROLLER,
    0,     SCREEN_ESCSTAYS};

void HALFTIME_start(FieldEvent*)
{
    // The halftime commentary is not spoken, so the menu does not wait for it.
    HALFTIME_run();
}

// Does its work in a single call and takes the task off, so the flags are not changed again by a
// later run of it.
void HALFTIME_waitspeech(Task* task)
{
    MSG_sethold(0);
    TASK_remove(task);
    GAME_play.flags |= PLAY_HALFTIMEMENU;
    GAME_play.flags &= ~SPEECHDONE;
}

int32_t HALFTIME_shown()
{
    return PAUSE_current.halftimeshown;
}

void HALFTIME_reset()
{
    PAUSE_current.halftimeshown = 0;
}

void HALFTIME_run()
{
    PauseRun& run = PAUSE_current;
    PauseState& p = PAUSE_state;
    // Cleared ahead of the checks, so a call that returns early does not leave the request
    // pending.
    run.halftimepending = 0;
    // 0xFF in the first controller slot means no human plays. Returning here or below leaves
    // halftimeshown unset, so the menu can still be shown by a later call.
    if (run.halftimeshown != 0 || GAME_state.activecontrollers[0] == 0xFF) return;
    // A menu needs the field it freezes.
    if (GAME_mainview == nullptr || GAME_field.toplayer == nullptr) return;
    // Stays set through every pass of the loop, replays included, and is cleared only near the
    // end.
    GAME_play.flags |= PAUSE_HALFTIMEUP;
    SPCH_stop();
    CROWD_pause();
    closeinfo();
    MSG_freeportrait();
    UNI_setparticles(0);
    WX_enable(0);
    p.controller = PAUSE_ANYCONTROLLER;
    p.menuup = 1;
    if (LINEUP_idleanimactive() != 0) LINEUP_stopidleanim();
    // The former picture table is kept in run.pictures and put back after the loop.
    run.pictures = prmSetGlobalPictures(&EMPTYPICTURES);
    replayfirst = false;
    // Each pass creates and frees its own scene, quit button and screen, because a replay runs
    // between two passes with none of them in place.
    for (;;) {
        gamefonts();
        run.sceneform = 1;
        PAUSE_buildscene();
        QuitButton* button = UI_createquitbutton();
        SCREEN_create(GAME_mainview, GAME_field.toplayer, &PAUSE_halftimescreen, EXTRASLOTS, WORKBYTES, EVENTS);
        SCREEN_setfirstslot(FIRSTSLOT);
        MENU_titlereset();
        SCREEN_settitlehooks(MENU_titleenter, MENU_titleleave, MENU_titlechange, MENU_titleremove);
        SCREEN_run();
        UI_destroyquitbutton(button);
        PAUSE_freescene();
        // The field's own fonts again, as after the pause box: a replay
        // chosen in the menu writes its controls panel's key hints with
        // them (in the field's large font the two rows ran over each other
        // and out of the panel).
        gamefonts();
        KICK_loadmeterdata();
        // Quitting the application wins over a replay request.
        if (p.replay == 0 || AppState == APP_QUIT) break;
        RULE_showcart();
        if (p.replay == PAUSE_REPLAYFILE)
            REPLAY_load();
        else
            REPLAY_view();
        RULE_hidecart();
        // The request has been served.
        p.replay = 0;
        // In period 7 the replay is the last thing done and the menu does not return.
        if (GAME_state.period == 7) break;
        replayfirst = true;
    }
    // From here the changes made before the loop are undone: pictures, portrait, message layer,
    // particles, weather and crowd. Every break out of the loop arrives here, so a new exit must
    // be a break and not a return.
    CTRL_setpressmask(PRESSMASK);
    prmSetGlobalPictures(run.pictures);
    MSG_allocportrait();
    MSG_showlayer();
    p.menuup = 0;
    UNI_setparticles(1);
    WX_enable(1);
    CROWD_resume();
    // Set only after the menu has really been up, which is what the check at the top relies on.
    run.halftimeshown = 1;
    GAME_play.flags &= ~PAUSE_HALFTIMEUP;
    // Drawn after the halftime flag is down and the effects are back on.
    for (int32_t i = 0; i < RENDERFRAMES; ++i)
        VIEW_renderframe();
}
