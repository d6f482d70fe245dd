// "SCOUTINGreport": the two teams of a coming game side by side under their
// helmets, their position-group ratings from the depth charts and, in a
// season, their season statistics by team and by position group.
#include "frontend/controls.h"
#include "frontend/helpers.h"
#include "frontend/statscreens.h"
#include "frontend/statscreentable.h"
#include "game/lineup.h"
#include "league/ranking.h"
#include "league/roster.h"
#include "league/stats.h"

#include <cstdio>

namespace {

// Compares two teams in a three-column table whose contents depend on the choices held in one
// static block, sc. Entering loads the teams, computes their ratings and, in season or fantasy
// mode, adds a two-item option list. A changed option is copied from its choice set into view,
// ratingchoice or groupchoice, and from these rows() and cell() decide what the table shows. The
// team pair outlives a visit and is read on entry, so callers set it before SCOUT_open pushes the
// screen.
constexpr const char* HELP = "SPACEBAR, ENTER, ESC = ~9.| |~2 OR ~3.@~4|   LEFT/~8 ~9.|   ~6| |~1 OR ~3.@START, BUT2, "
                             "BUT3 = ~9.| |~1 OR ~2.";
constexpr const char* SEASONHELP =
    "~G ~I = MOVE CURSOR.|~H ~J = CHANGE OPTION.|SPACEBAR, ENTER, ESC = ~9.| |~2 OR ~3.@~4|   BUTTON = CHANGE "
    "OPTION.|   LEFT/~8 ~9.|   ~6| |~1 OR ~3.@~G ~I = MOVE CURSOR.|~H ~J = CHANGE OPTION.|START, BUT2, BUT3 = "
    "~9.| |~1 OR ~2.";
constexpr int32_t COLUMNS = 3; // label, away, home
constexpr int32_t VIEWRATINGS = 0, VIEWSTATS = 1, ITEMS = 2;
constexpr int32_t RATINGTEAMROWS = SCOUT_RATINGS;
constexpr int32_t RATINGPOSITIONROWS = SCOUT_TEAMROWS;
constexpr int32_t SIDES = 2;

ChoiceEntry VIEWS[2] = {{"RATINGS", VIEWRATINGS}, {"STATS", VIEWSTATS}};
ChoiceEntry RATINGCHOICES[2] = {{"TEAM", 0}, {"POSITION", 1}};
ChoiceEntry GROUPCHOICES[SCOUT_GROUPS] = {{"QB", 0}, {"RB", 1}, {"WR", 2}, {"DEF", 3}};

struct Scouting {
    uint16_t teams[SIDES] = {3, 19}; // away, home (the demo pair until a caller names them)
    bool season;
    // Filled only by ratings(1); cell() reads these stored numbers without computing them again.
    int32_t ratings[SIDES][SCOUT_RATINGS];
    ChoiceSet viewset;
    // Shared by both views: ratings() points it at the position groups for STATS or at TEAM and
    // POSITION for RATINGS.
    ChoiceSet secondset;
    int32_t view;
    int32_t ratingchoice;
    int32_t groupchoice;
    MenuItem items[ITEMS];
    const char* menutexts[FE_MENUSLOTS];
    MessageLines menustrings;
    MenuSpec menuspec;
    OptionList options;
    StatTable table;
    StatCard card;
    DisplayObject* helmets; // both teams' helmets over their columns
};
Scouting sc;

// The helmets' slots let go of the preloaded helmets they show.
void clearhelmets()
{
    // The pointers are dropped without destroying anything, because the screen manager destroys
    // whatever a slot still holds when the slot is refilled or the manager shuts down.
    if (PrmPictureTable* slots = SCREEN_objects())
        for (uint32_t entry : FE_SCOUTHELMETS)
            if (entry < slots->count) slots->pictures[entry] = nullptr;
}

void cell(int32_t row, int32_t column, char* out, size_t size)
{
    // Text is emptied first so that a row or column out of range shows as blank; the buffer
    // therefore needs room for at least one character.
    out[0] = 0;
    if (column < 0 || column >= COLUMNS) return;
    // Column 1 gives side 0 (away) and column 2 gives side 1 (home). The label column gives -1, so
    // each branch must test for column 0 before using side as an index.
    int32_t side = column - 1;
    if (sc.view == VIEWSTATS) {
        int32_t group = sc.groupchoice;
        if (row < 0 || row >= STAT_scoutgrouprowcount[group]) return;
        if (column == 0)
            std::snprintf(out, size, "%s", STAT_scoutgrouprows[group][row].label);
        else
            STAT_scoutgrouprow(out, size, group, row, side);
    } else if (sc.ratingchoice == 1) {
        if (row < 0 || row >= RATINGPOSITIONROWS) return;
        if (column == 0)
            std::snprintf(out, size, "%s", STAT_scoutteamrows[row].label);
        else
            STAT_scoutteamrow(out, size, row, sc.teams[side]);
    } else {
        if (row < 0 || row >= RATINGTEAMROWS) return;
        if (column == 0)
            std::snprintf(out, size, "%s", STAT_scoutgroupnames[row]);
        else
            std::snprintf(out, size, "%d", static_cast<int>(sc.ratings[side][row]));
    }
}

int32_t rows()
{
    if (sc.view == VIEWSTATS) return STAT_scoutgrouprowcount[sc.groupchoice];
    return sc.ratingchoice == 1 ? RATINGPOSITIONROWS : RATINGTEAMROWS;
}

// The view's choice set and row count; first: the ratings computed again.
void ratings(int32_t first)
{
    // Only enter passes 1. A view change passes 0 and keeps the stored numbers; the depth charts
    // come first because the ratings are taken from them.
    if (first) {
        for (int32_t side = 0; side < SIDES; side++) {
            LINEUP_builddepthcharts(side);
            SCOUT_groupratings(side, sc.ratings[side]);
        }
    }
    // The set starts at the remembered choice, so a view comes back as it was left: with POSITION
    // chosen, going to STATS and back finds ratingchoice still 1 and builds the set with 1 as
    // current.
    if (sc.view == VIEWSTATS)
        sc.secondset = {SCOUT_GROUPS, static_cast<uint8_t>(sc.groupchoice), GROUPCHOICES};
    else
        sc.secondset = {static_cast<uint8_t>(sc.season ? 2 : 1), static_cast<uint8_t>(sc.ratingchoice), RATINGCHOICES};
    STATS_tablesize(&sc.table, rows(), COLUMNS);
    // The new view may have fewer rows than the old one, so the list returns to its start.
    if (ListState* state = MENU_liststate(&sc.table.list)) UI_listscrollto(state, 0, 0);
}

void choicechanged()
{
    // The event does not say which item changed, so the view is compared first. After a view
    // change secondset still belongs to the old view and its current value must not be read;
    // ratings(0) replaces it, and the second item is redrawn to match.
    if (sc.viewset.current != sc.view) {
        sc.view = sc.viewset.current;
        ratings(0);
        if (sc.options.menu) UI_menuredrawitem(sc.options.menu, &sc.items[1]);
    } else if (sc.view == VIEWSTATS) {
        sc.groupchoice = sc.secondset.current;
        STATS_tablesize(&sc.table, rows(), COLUMNS);
    } else {
        sc.ratingchoice = sc.secondset.current;
        STATS_tablesize(&sc.table, rows(), COLUMNS);
    }
}

void enter(void*)
{
    sc.season = STAT_leaguemode() == STATMODE_SEASON || STAT_leaguemode() == STATMODE_FANTASY;
    LINEUP_loadgameteams(sc.teams[0], sc.teams[1], 0);
    sc.view = VIEWRATINGS;
    sc.ratingchoice = 0;
    sc.groupchoice = 0;
    STATS_cardcreate(&sc.card);
    STATS_cardset(&sc.card, FE_STATSCARDHEADING, "SCOUTING REPORT");
    STATS_cardset(&sc.card, FE_STATSCARDHEADER + 1, ROSTER_teamname(sc.teams[0]));
    STATS_cardset(&sc.card, FE_STATSCARDHEADER + 2, ROSTER_teamname(sc.teams[1]));
    STATS_tablecreate(&sc.table, cell, RATINGTEAMROWS, COLUMNS, COLUMNS);
    sc.helmets = MENU_createprim(nullptr, FE_PRIM_SCOUTHELMETS, MENU_TEXTDEPTH);
    for (int32_t side = 0; side < SIDES; side++)
        MENU_setteamicon(sc.teams[side], static_cast<int32_t>(FE_SCOUTHELMETS[side]));
    // Must follow the loading of the teams, and comes before the season test because the ratings
    // table is shown in every mode. It also fills secondset before the menu item points at it.
    ratings(1);
    // No option list outside a season: none may be left from a screen that
    // was torn down without leaving.
    sc.options = {};
    // Outside a season options.menu stays null, which leave() checks before freeing, and run()
    // scrolls the plain table instead.
    if (!sc.season) return;
    sc.viewset = {2, 0, VIEWS};
    sc.items[0] = {"VIEW", UI_ITEMCHOICE, UI_ITEMNOCALL, &sc.viewset, nullptr};
    sc.items[1] = {" ", UI_ITEMCHOICE, UI_ITEMNOCALL, &sc.secondset, nullptr};
    for (const char*& text : sc.menutexts)
        text = nullptr;
    sc.menustrings = {FE_MENUSLOTS, sc.menutexts};
    sc.menuspec = {UI_MENUTWOCOLUMNS | UI_MENUSOUNDS,
                   0,
                   nullptr,
                   0,
                   FE_FIRSTSLOT,
                   FE_secondslot(FE_STATSMENUROWS),
                   FE_STATSMENUROWS,
                   ITEMS,
                   sc.items,
                   &sc.items[0]};
    OptionListSpec shape = {&sc.options,       &sc.menuspec,         &sc.menustrings,
                            FE_PRIM_STATSMENU, FE_PRIM_STATSMENUBAR, {FE_PRIM_MENUPOPUP, -1},
                            MENU_SLIDENONE};
    MENU_createoptionlist(&shape);
}

int32_t run(void*, Control*, int32_t event)
{
    // ESC has to go back from here: the descriptor carries SCREEN_ESCSTAYS, so the screen machine
    // passes the key on and does not leave by itself.
    switch (event) {
    case UI_SELECT:
    case UI_ESC:
    case UI_PAUSE:
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    case UI_POPUPCHOICE:
        if (sc.season) choicechanged();
        return SCREEN_HANDLED;
    default:
        return sc.season ? MENU_optionscrollevent(&sc.options, &sc.table.list, event)
                         : MENU_scrolllistevent(&sc.table.list, event);
    }
}

void leave(void*)
{
    STATS_tablefree(&sc.table);
    STATS_cardfree(&sc.card);
    clearhelmets();
    MENU_freeprim(sc.helmets);
    sc.helmets = nullptr;
    if (sc.options.menu) MENU_freeoptionlist(&sc.options);
    sc.options = {};
}

} // namespace

// Not const, since SCOUT_open changes the help text and the screen machine may clear a flag in it.
ScreenDescriptor FE_scoutingscreen = {
    enter, run, leave, HELP, "SCOUTINGreport", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, SCREEN_ESCSTAYS};

void SCOUT_setteams(uint16_t away, uint16_t home)
{
    sc.teams[0] = away;
    sc.teams[1] = home;
}

void SCOUT_setfirstteam(uint16_t team)
{
    sc.teams[0] = team;
}

uint16_t SCOUT_team(int32_t side)
{
    // Any side other than 1 answers with the away team.
    return sc.teams[side == 1 ? 1 : 0];
}

void SCOUT_open()
{
    // Uses the same mode test as enter(), so the help describes option controls only when the
    // option list will be there.
    FE_scoutingscreen.help =
        STAT_leaguemode() == STATMODE_SEASON || STAT_leaguemode() == STATMODE_FANTASY ? SEASONHELP : HELP;
    SCREEN_push(&FE_scoutingscreen);
}
