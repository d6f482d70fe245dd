// The STATISTICS menus: one option-list screen whose items the launcher
// chooses, four in a game ("STATISTICS") and three in the season
// ("SEASONstatistics"); SPACEBAR leaves.
#include "frontend/controls.h"
#include "frontend/helpers.h"
#include "frontend/recordsview.h"
#include "frontend/statscreens.h"
#include "frontend/statscreentable.h"
#include "game/pause.h"

namespace {

// Runs two option-list screens that differ only in their items and their names. The launcher
// pushes one of two descriptors, whose enter function hands its items to open; open fills the
// shared sm and creates the list, run passes events to it and leave frees it. As both menus use
// the one sm, they must not be open at the same time.
constexpr const char* HELP = "~G ~I = MOVE CURSOR.|ENTER = SELECT OPTION.|SPACEBAR, ESC = ~9.| |~2 OR ~3.@~4|   "
                             "~5|   LEFT/~8 ~9.|   ~6| |~1 OR ~3.@~G ~I = MOVE CURSOR.|BUT2 = SELECT "
                             "OPTION.|START, BUT3 = ~9.| |~1 OR ~2.";
constexpr uint8_t GAMEITEMS = 4, SEASONITEMS = 3;

void gamestats(MenuItem*)
{
    PAUSE_opengamestats();
}
void playerstats(MenuItem*)
{
    PAUSE_openstats();
}
void vsrecords(MenuItem*)
{
    // 255 stands for no single controller, so the records screen picks the one whose button is
    // held.
    FE_vsrecordsopen(255);
}
void records(MenuItem*)
{
    FE_recordsopen(1);
}
void individual(MenuItem*)
{
    FE_playerstatsopen();
}
void teamstats(MenuItem*)
{
    FE_teamstatsopen();
}
void teamrankings(MenuItem*)
{
    FE_teamrankingsopen();
}

MenuItem gameitems[GAMEITEMS] = {
    {"GAME STATS", 0, 0, nullptr, gamestats},
    {"PLAYER STATS", 0, 0, nullptr, playerstats},
    {"VS. USER RECORDS", 0, 0, nullptr, vsrecords},
    {"ALL-TIME RECORDS", 0, 0, nullptr, records},
};
MenuItem seasonitems[SEASONITEMS] = {
    {"INDIVIDUAL STATS", 0, 0, nullptr, individual},
    {"TEAM STATS", 0, 0, nullptr, teamstats},
    {"TEAM RANKINGS", 0, 0, nullptr, teamrankings},
};

// Kept at file scope because run and leave still use the options after open has returned.
struct StatsMenu {
    const char* texts[FE_MENUSLOTS];
    MessageLines strings;
    MenuSpec shape;
    OptionList options;
};
StatsMenu sm;

void open(MenuItem* items, uint8_t count)
{
    // Both menus use these slots, so a text left by the four-item menu must not remain under the
    // three-item one.
    for (const char*& text : sm.texts)
        text = nullptr;
    sm.strings = {FE_MENUSLOTS, sm.texts};
    sm.shape = {UI_MENUSOUNDS,    0,     nullptr, 0,        FE_FIRSTSLOT, FE_secondslot(FE_STATSMENUROWS),
                FE_STATSMENUROWS, count, items,   &items[0]};
    OptionListSpec shape = {
        &sm.options,   &sm.shape, &sm.strings, FE_PRIM_STATSMENU, FE_PRIM_STATSMENUBAR, {FE_PRIM_MENUPOPUP, -1},
        MENU_SLIDENONE};
    MENU_createoptionlist(&shape);
}

void gameenter(void*)
{
    open(gameitems, GAMEITEMS);
}
void seasonenter(void*)
{
    open(seasonitems, SEASONITEMS);
}

int32_t run(void*, Control*, int32_t event)
{
    // The list sees every event first, the pause event included. Its own code is returned, except
    // on pause, where the screen goes back and reports the event as handled.
    int32_t code = MENU_optionlistevent(&sm.options, event);
    if (event == UI_PAUSE) {
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    }
    return code;
}

void leave(void*)
{
    MENU_freeoptionlist(&sm.options);
}

} // namespace

const ScreenDescriptor FE_statsmenuscreen = {gameenter, run, leave, HELP, "STATISTICS", nullptr, SCREEN_DEFAULTBACKDROP,
                                             0xFF,      0,   0};
const ScreenDescriptor FE_seasonstatsscreen = {
    seasonenter, run, leave, HELP, "SEASONstatistics", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};

void FE_statisticsopen(int32_t ingame)
{
    // Any value but 0 opens the game's menu.
    SCREEN_push(ingame ? &FE_statsmenuscreen : &FE_seasonstatsscreen);
}
