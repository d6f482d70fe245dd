// The pause and post-game boxes: their items, the time, scores and timeouts
// they show, the launchers of the sub-screens and the QUIT GAME popup.
#include "frontend/controls.h"
#include "frontend/ctrlselect.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/menuctl.h"
#include "frontend/popup.h"
#include "frontend/profilescreens.h"
#include "frontend/screen.h"
#include "frontend/statscreens.h"
#include "frontend/toolkit.h"
#include "game/pause.h"
#include "game/pauseint.h"
#include "game/penalty.h"
#include "game/pstat.h"
#include "game/replay.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "input/ctrl.h"
#include "input/mouse.h"
#include "league/season.h"
#include "platform/app.h"
#include "scene/frame.h"

#include <cstdio>

namespace {

// Fills the box with the clock, scores and item list, and turns the item chosen there into an
// action. enterbox points the option list at buffers kept in the one static box, boxevent feeds it
// events, and the item callbacks do the rest. Some callbacks open a further screen; others leave a
// request in PAUSE_state and end the screen machine through closemenu, after which PAUSE_run
// carries the request out. PAUSE_newrun and PAUSE_setinitial must come before the machine starts,
// because the box and the initial item outlive a single menu.
constexpr const char* PAUSEHELP = "~G ~I = MOVE CURSOR.|ENTER = SELECT OPTION.|SPACEBAR, ESC = RESUME GAME.| |~2 OR "
                                  "~3.@~4|   ~5|   LEFT/~8 RESUME GAME.|   ~6| |~1 OR ~3.@~G ~I = MOVE CURSOR.|BUT2 "
                                  "= SELECT OPTION.|START, BUT3 = RESUME GAME.| |~1 OR ~2.";
constexpr const char* POSTGAMEHELP = "~G ~I = MOVE CURSOR.|ENTER = SELECT OPTION.|SPACEBAR, ESC = END GAME.| |~2 OR "
                                     "~3.@~4|   ~5|  LEFT/~8 END GAME.|   ~6| |~1 OR ~3.@~G ~I = MOVE CURSOR.|BUT2 = "
                                     "SELECT OPTION.|START, BUT3 = END GAME.| |~1 OR ~2.";
constexpr const char* REPLAYHELP =
    "~G ~I = SCROLL RECORDS.|SPACEBAR, ESC = ~9.| |~2 OR ~3.@~4|   ~13 RECORDS.|   "
    "LEFT/~8 ~9.|   ~6| |~1 OR ~3.@~G ~I = SCROLL RECORDS.|START, BUT3 = ~9.| |~1 OR ~2.";
// Indexed by the digit itself: 0 gives ')', 1 gives '!' and 9 gives '('.
constexpr const char GLYPHS[] = ")!@#$%^&*(";
constexpr uint8_t PAUSEITEMS = 11, POSTGAMEITEMS = 7;
// Slots count from 1 while box.texts counts from 0, so the scores of sides 0 and 1 land in
// texts[2] and texts[3].
constexpr uint32_t TIMESLOT = 1, QUARTERSLOT = 2, SCORESLOT = 3; // scores in 3 and 4
constexpr uint16_t QUITFRAME = 1632, QUITHIGHLIGHT = 1640;
constexpr int32_t SCOREBOARDWEEKS = 20;

void resume(MenuItem*);
void calltimeout(MenuItem*);
void instantreplay(MenuItem*);
void controllerselect(MenuItem*);
void substitutions(MenuItem*);
void injuryreport(MenuItem*);
void statistics(MenuItem*);
void drivesummary(MenuItem*);
void scoringsummary(MenuItem*);
void settings(MenuItem*);
void quitgame(MenuItem*);
void gamestats(MenuItem*);
void playerstats(MenuItem*);
void scoreboard(MenuItem*);

MenuItem pauseitems[PAUSEITEMS] = {
    {"RESUME GAME", 0, 0, nullptr, resume},
    // Disabled when they do not apply, and then passed over by the cursor.
    {"CALL TIMEOUT", 0, UI_ITEMSKIP, nullptr, calltimeout},
    {"INSTANT REPLAY", 0, UI_ITEMSKIP, nullptr, instantreplay},
    {"CONTROLLER SELECT", 0, 0, nullptr, controllerselect},
    {"SUBSTITUTIONS", 0, 0, nullptr, substitutions},
    {"INJURY REPORT", 0, 0, nullptr, injuryreport},
    {"STATISTICS", 0, 0, nullptr, statistics},
    {"DRIVE SUMMARY", 0, 0, nullptr, drivesummary},
    {"SCORING SUMMARY", 0, 0, nullptr, scoringsummary},
    {"SETTINGS", 0, 0, nullptr, settings},
    {"QUIT GAME", 0, 0, nullptr, quitgame},
};
// END GAME shares its callback with RESUME GAME: closing the menu is all that either does here.
MenuItem postgameitems[POSTGAMEITEMS] = {
    {"END GAME", 0, 0, nullptr, resume},
    {"INJURY REPORT", 0, 0, nullptr, injuryreport},
    {"INSTANT REPLAY", 0, UI_ITEMSKIP, nullptr, instantreplay},
    {"SCORING SUMMARY", 0, 0, nullptr, scoringsummary},
    {"GAME STATS", 0, 0, nullptr, gamestats},
    {"PLAYER STATS", 0, 0, nullptr, playerstats},
    {"SCORE BOARD", 0, 0, nullptr, scoreboard},
};
// Positions in the two tables above. They must move with the entries, since enterbox uses them to
// place the cursor and to disable items.
constexpr int32_t TIMEOUTITEM = 1, PAUSEREPLAYITEM = 2, DRIVEITEM = 7;
constexpr int32_t POSTREPLAYITEM = 2, SCOREBOARDITEM = 6;

// Has to outlive enterbox, because the option list is given pointers into it: texts points at the
// character buffers, and strings points at texts.
struct PauseBox {
    const char* texts[FE_MENUSLOTS];
    char time[16], quarter[16], scores[2][8];
    MessageLines strings;
    MenuSpec shape;
    OptionList options;
    bool timeoutchosen; // a timeout was chosen in this menu run
};
PauseBox box;
// Kept outside the box so that it lasts from one menu to the next: after a replay or a drive
// summary the menu opens again on the item that asked for it.
int32_t initialitem = PAUSE_ITEMRESUME;
// A writable array, as enterbox overwrites the final x with the player's number.
char pausetitle[] = "PAUSED - player x";

void enterbox(void*);
int32_t boxevent(void*, Control*, int32_t);
void exitbox(void*);
void replayenter(void*);
int32_t replayevent(void*, Control*, int32_t);
void replayexit(void*) {}

ScreenDescriptor pausescreen = {
    enterbox, boxevent, exitbox, PAUSEHELP, pausetitle, nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, SCREEN_ESCENDS};
ScreenDescriptor postgamescreen = {
    enterbox, boxevent, exitbox,       POSTGAMEHELP, "POSTGAMEanalysis", nullptr, SCREEN_DEFAULTBACKDROP,
    0xFF,     0,        SCREEN_ESCENDS};
ScreenDescriptor replaystartscreen = {
    replayenter, replayevent, replayexit, REPLAYHELP, nullptr, nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};

// Pushing no screen ends the screen machine, so SCREEN_run returns to PAUSE_run's loop and the
// requests in PAUSE_state are looked at.
void closemenu()
{
    SCREEN_push(nullptr);
}

bool pausekind()
{
    return PAUSE_state.kind != PAUSE_KINDPOSTGAME;
}

MenuItem* items()
{
    return pausekind() ? pauseitems : postgameitems;
}

void resume(MenuItem*)
{
    closemenu();
}

// Only notes the side. The timeout itself is called by restorefield, once the menu is gone and the
// field is back.
void calltimeout(MenuItem*)
{
    PauseState& p = PAUSE_state;
    if (box.timeoutchosen || RULE_cancalltimeout(p.side) == 0) return;
    p.timeoutside = p.side;
    box.timeoutchosen = true;
    closemenu();
}

// The replay cannot run inside the menu, so this goes through a screen that stores the request and
// closes everything.
void instantreplay(MenuItem*)
{
    if (REPLAY_isavailable() == 0) return;
    SCREEN_push(&replaystartscreen);
}

void controllerselect(MenuItem*)
{
    FE_setselectmode(2);
    FE_controllerselect();
}

void substitutions(MenuItem*)
{
    SUBS_open(PAUSE_state.controller);
}

void injuryreport(MenuItem*)
{
    FE_injuryreportside(PAUSE_state.side);
    FE_injuryreportopen(1);
}

void statistics(MenuItem*)
{
    FE_statisticsopen(1);
}

// With plays to show, sets a request and closes the menu; PAUSE_run then builds and runs the
// summary and opens the menu again on this item, unless the period is 7. With none, a message is
// shown and the menu is not closed.
void drivesummary(MenuItem*)
{
    if (PSTAT_driveplays() != 0) {
        PAUSE_state.drivesummary = 1;
        closemenu();
        return;
    }
    MessageBoxSpec message;
    MENU_clearmessagebox(&message);
    message.lines[0] = "THERE ARE NO PLAYS";
    message.lines[1] = "IN THE CURRENT DRIVE.";
    message.buttons[0] = "OK";
    MENU_messagebox(&message);
}

void scoringsummary(MenuItem*)
{
    PAUSE_openscoring();
}

void settings(MenuItem*)
{
    PAUSE_opensettings();
}

int32_t quityes(int32_t)
{
    // Period 7 marks the game as over: PAUSE_poll opens no more pauses, and PAUSE_run does not
    // reopen the menu after a replay or summary.
    GAME_state.period = 7;
    closemenu();
    return 0;
}

int32_t quitcancel(int32_t)
{
    return SCREEN_HANDLED;
}

// Runs its own frame loop inside the item callback, so the menu's machine stands still until the
// popup is gone.
void quitgame(MenuItem*)
{
    PopupMenu* popup = UI_popupcreatefree(QUITFRAME, QUITHIGHLIGHT);
    if (popup == nullptr) return;
    UI_popupaddentry(popup, "WOULD YOU LIKE TO QUIT?", nullptr);
    UI_popupaddentry(popup, "YES", quityes);
    UI_popupaddentry(popup, "CANCEL", quitcancel);
    // The popup is answered before the menu goes on; a quit of the program
    // ends the wait.
    // The popup reads the pointer's controller: while it is up that is the
    // pauser's, so that a keyboard or a pad answers it too.
    const int32_t pointerslot = MOUSE_getcontrollerslot();
    // A run open to any controller has 255 here, which is no slot, and then the pointer keeps its
    // own.
    if (PAUSE_state.controller < CTRL_SLOTS) MOUSE_setcontrollerslot(PAUSE_state.controller);
    // The devices are read afresh each frame, with the menus' repeat: the
    // key that chose QUIT GAME, still down, does not answer the box.
    while (UI_popup() == popup && AppState != APP_QUIT) {
        CTRL_pollrepeat();
        UI_popupstep();
        // The step may have closed the popup, so it is checked again before a frame is drawn.
        if (UI_popup() == popup) VIEW_renderframe();
    }
    // Still up only when the program's quit ended the loop; an answered popup is already gone and
    // must not be closed twice.
    if (UI_popup() == popup) UI_popupclose(popup);
    MOUSE_setcontrollerslot(pointerslot);
}

void gamestats(MenuItem*)
{
    PAUSE_opengamestats();
}

void playerstats(MenuItem*)
{
    PAUSE_openstats();
}

void scoreboard(MenuItem*)
{
    PAUSE_openscoreboard();
}

// Weeks 0 to 19 of a season pass. The week is asked for only in a season game.
bool scoreboardallowed()
{
    return GAME_state.kind == GAMEKIND_SEASON && SEAS_gameweek() < SCOREBOARDWEEKS;
}

// The player's number: the pauser's place in the list of active humans.
int32_t playernumber()
{
    const uint8_t* list = GAME_state.activecontrollers;
    // The list ends at the first 0xFF or after CTRL_SLOTS entries. With the list 3, 1, 0xFF and
    // controller 1 pausing, the match is at index 1, giving player 2. The title has room for one
    // digit, so index 9 and beyond gives 1, as does a controller that is not listed.
    for (uint32_t i = 0; i < CTRL_SLOTS && list[i] != 0xFF; ++i)
        if (list[i] == PAUSE_state.controller) return i < 9 ? static_cast<int32_t>(i) + 1 : 1;
    return 1;
}

// A number written as title-font glyphs.
void glyphs(char* out, size_t size, int32_t value)
{
    // Room for the longest 32-bit value: eleven characters with the sign, and the terminator.
    char digits[12];
    std::snprintf(digits, sizeof digits, "%d", value);
    size_t n = 0;
    // Stops one short of size to leave room for the terminator, so an 8-byte score buffer takes
    // seven characters. A score of 21 becomes "@!"; a minus sign is copied as it is.
    for (const char* c = digits; *c != 0 && n + 1 < size; ++c)
        out[n++] = (*c >= '0' && *c <= '9') ? PAUSE_glyph(*c - '0') : *c;
    out[n] = 0;
}

void clocktexts()
{
    const int32_t left = GAME_state.timeleft;
    // The time left is in seconds: 125 gives 2 and 05, the minutes padded to two places.
    std::snprintf(box.time, sizeof box.time, "TIME: %2d:%02d", left / 60, left % 60);
    const int32_t period = GAME_state.period;
    // Periods 1 to 4 show their number, 5 shows OT and anything higher shows FINAL.
    if (period <= 4)
        std::snprintf(box.quarter, sizeof box.quarter, "QTR: %d", period);
    else
        std::snprintf(box.quarter, sizeof box.quarter, "QTR: %s", period == 5 ? "OT" : "FINAL");
    box.texts[TIMESLOT - 1] = box.time;
    box.texts[QUARTERSLOT - 1] = box.quarter;
}

// Texts and shape are filled first, then the list is created from them, and only then are items
// disabled, since that needs the menu control the creation yields.
void enterbox(void*)
{
    PauseState& p = PAUSE_state;
    // sizeof counts the terminator, so the last visible character is at sizeof less 2.
    pausetitle[sizeof pausetitle - 2] = PAUSE_glyph(playernumber());
    // Slots not filled below stay null; after the game that includes the time and quarter.
    for (const char*& text : box.texts)
        text = nullptr;
    box.strings = {FE_MENUSLOTS, box.texts};
    const uint8_t count = pausekind() ? PAUSEITEMS : POSTGAMEITEMS;
    MenuItem* list = items();
    // Turns the remembered item into a position in the current list: a replay gives 2 in either
    // list, a drive summary gives 7 in the pause list, and everything else gives the top.
    int32_t first = initialitem == PAUSE_ITEMREPLAY                 ? (pausekind() ? PAUSEREPLAYITEM : POSTREPLAYITEM)
                    : initialitem == PAUSE_ITEMDRIVE && pausekind() ? DRIVEITEM
                                                                    : 0;
    if (box.timeoutchosen) first = 0;
    box.shape = {UI_MENUSOUNDS, 0,     nullptr, 0,           FE_FIRSTSLOT, FE_secondslot(FE_PAUSEROWS),
                 FE_PAUSEROWS,  count, list,    &list[first]};
    if (pausekind()) clocktexts();
    for (int32_t side = 0; side < 2; ++side) {
        glyphs(box.scores[side], sizeof box.scores[side], GAME_state.scores[side]);
        box.texts[SCORESLOT - 1 + static_cast<uint32_t>(side)] = box.scores[side];
    }
    OptionListSpec shape = {&box.options,     &box.shape,          &box.strings,
                            FE_PRIM_PAUSEBOX, FE_PRIM_PAUSEBOXBAR, {FE_PRIM_MENUPOPUP, -1},
                            MENU_SLIDENONE};
    MENU_createoptionlist(&shape);
    Control* menu = box.options.menu;
    if (pausekind()) {
        if (REPLAY_isavailable() == 0) UI_menuenableitem(menu, &pauseitems[PAUSEREPLAYITEM], 0);
        // Three things rule a timeout out: the rules refuse it to the pauser's side, one was
        // already chosen in this run, or a penalty is pending.
        if (RULE_cancalltimeout(p.side) == 0 || box.timeoutchosen || PEN_pending() != 0)
            UI_menuenableitem(menu, &pauseitems[TIMEOUTITEM], 0);
    } else if (!scoreboardallowed()) {
        UI_menuenableitem(menu, &postgameitems[SCOREBOARDITEM], 0);
    }
    // Drops an old request, so that PAUSE_run finds a replay only if one is chosen from here on.
    p.replay = 0;
}

int32_t boxevent(void*, Control*, int32_t event)
{
    // Repeated on each event because the flag can be set while the box is already up, after
    // enterbox has decided which items to disable.
    if (box.timeoutchosen && pausekind()) UI_menuenableitem(box.options.menu, &pauseitems[TIMEOUTITEM], 0);
    // A waiting frame-rate warning can itself have opened this pause, and is shown once the screen
    // is ready.
    if (event == UI_SCREENREADY && FRAME_boxpending() != 0) FRAME_showpending();
    // Pausing again from inside the menu works as RESUME GAME, with the select sound.
    if (event == UI_PAUSE) {
        MENU_soundselect();
        closemenu();
        return SCREEN_HANDLED;
    }
    return MENU_optionlistevent(&box.options, event);
}

// Frees the list before clearing the text pointers it was given.
void exitbox(void*)
{
    MENU_freeoptionlist(&box.options);
    for (const char*& text : box.texts)
        text = nullptr;
}

void replayenter(void*) {}

// Any event will do: the first to arrive stores the request and ends the machine. The replay runs
// later from carryout, after the paused scene has been freed.
int32_t replayevent(void*, Control*, int32_t)
{
    PAUSE_state.replay = PAUSE_REPLAYRECORDED;
    closemenu();
    return SCREEN_HANDLED;
}

} // namespace

// A value outside 0 to 9 gives '?', which keeps the index inside GLYPHS.
char PAUSE_glyph(int32_t digit)
{
    return digit >= 0 && digit <= 9 ? GLYPHS[digit] : '?';
}

void PAUSE_setinitial(int32_t item)
{
    initialitem = item;
}

// Called once for a whole run and not for each menu in it, so a chosen timeout stays known when
// the menu is opened again.
void PAUSE_newrun()
{
    box.timeoutchosen = false;
}

ScreenDescriptor* PAUSE_descriptor(uint8_t kind)
{
    switch (kind) {
    case PAUSE_KINDPAUSE:
        return &pausescreen;
    case PAUSE_KINDPRACTICE:
        return PAUSE_practicescreen();
    case PAUSE_KINDEDITOR:
        return PAUSE_editorscreen();
    // Takes the post-game kind and also any unknown value, so the caller gets a usable descriptor
    // in either case.
    default:
        return &postgamescreen;
    }
}

void PAUSE_setcontrollers(uint8_t controller)
{
    for (ScreenDescriptor* screen : {&pausescreen, &replaystartscreen})
        screen->inputcontroller = controller;
    // After a game any controller may work the menu, whoever is recorded as the pauser.
    postgamescreen.inputcontroller = PAUSE_ANYCONTROLLER;
    PAUSE_setsubcontrollers(controller);
}
