// "TOURNAMENTmenu": the tournament tree, the team statistics and the
// individual statistics; SPACEBAR opens the tree, ESC leaves the tournament's
// screens.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "frontend/statscreens.h"
#include "frontend/toolkit.h"
#include "frontend/tour.h"
#include "league/tour.h"

namespace {

constexpr const char* HELP = "~G ~I = MOVE CURSOR.|ENTER = SELECT OPTION.|SPACEBAR = TOURNAMENT TREE.|ESC = ~9.";
constexpr uint8_t ROWS = FE_TOURMENUROWS;

// The item is not used, which lets run call this with null for SPACEBAR.
void tree(MenuItem*)
{
    SCREEN_push(TOUR_treescreen());
}
void teamstats(MenuItem*)
{
    FE_teamstatsopen();
}
void playerstats(MenuItem*)
{
    FE_playerstatsopen();
}

MenuItem items[ROWS] = {
    {"TOURNAMENT TREE", 0, 0, nullptr, tree},
    {"TEAM STATS", 0, 0, nullptr, teamstats},
    {"INDIVIDUAL STATS", 0, 0, nullptr, playerstats},
};

struct TourMenu {
    const char* texts[FE_MENUSLOTS];
    MessageLines strings;
    MenuSpec shape;
    OptionList options;
    // Kept outside what enter resets, so the next visit starts on this row; the first visit starts
    // on the first item.
    MenuItem* kept = &items[0]; // the row highlighted when ESC left
};
TourMenu tm;

void enter(void*)
{
    TOUR_syncteams();
    // The state is static and still holds the last visit's pointers, so the slots are emptied
    // before the list is built on them.
    for (const char*& text : tm.texts)
        text = nullptr;
    tm.strings = {FE_MENUSLOTS, tm.texts};
    // The null prim is filled in by MENU_createoptionlist with the text prim it makes.
    tm.shape = {UI_MENUSOUNDS, 0, nullptr, 0, FE_FIRSTSLOT, FE_secondslot(ROWS), ROWS, ROWS, items, tm.kept};
    tm.options = {};
    OptionListSpec shape = {&tm.options,      &tm.shape,           &tm.strings,
                            FE_PRIM_TOURMENU, FE_PRIM_TOURMENUBAR, {FE_PRIM_MENUPOPUP, -1},
                            MENU_SLIDENONE};
    MENU_createoptionlist(&shape);
}

int32_t run(void*, Control*, int32_t event)
{
    // SPACEBAR arrives as UI_PAUSE and opens the tree whatever row the cursor is on.
    if (event == UI_PAUSE) {
        MENU_soundselect();
        tree(nullptr);
        return SCREEN_HANDLED;
    }
    if (event == UI_ESC) {
        // The row has to be read here, while the menu still exists, because leave frees the list.
        if (tm.options.menu) tm.kept = UI_menucurrentitem(tm.options.menu);
        // There is no SCREEN_back here, unlike in the set-up screens, whose descriptors carry
        // SCREEN_ESCSTAYS while this one does not.
        TOUR_leavescreens();
        return SCREEN_HANDLED;
    }
    return MENU_optionlistevent(&tm.options, event);
}

void leave(void*)
{
    MENU_freeoptionlist(&tm.options);
}

} // namespace

const ScreenDescriptor FE_tournamentmenuscreen = {
    enter, run, leave, HELP, "TOURNAMENTmenu", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};
