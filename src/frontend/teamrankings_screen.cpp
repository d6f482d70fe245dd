// "TEAMrankings": one team's rank in each team statistic among the league's
// teams and within its division, as ordinals; left and right change the
// team.
#include "frontend/controls.h"
#include "frontend/helpers.h"
#include "frontend/statscreens.h"
#include "frontend/statscreentable.h"
#include "league/ranking.h"
#include "league/season.h"
#include "league/statint.h"

#include <cstdio>

namespace {

constexpr const char* HELP = "~G ~I = SCROLL STATISTICS.|~H ~J = CHANGE TEAM.|SPACEBAR, ENTER, ESC = ~9.";
constexpr int32_t COLUMNS = 3; // label, league rank, division rank
const char* const HEADERS[COLUMNS] = {"STATISTIC", "LEAGUE", "DIVISION"};

struct TeamRankings {
    // Survives leaving the screen, so the next visit opens on the same team as long as the
    // position is still in the list.
    uint32_t position; // league position of the team shown
    int32_t league[STAT_TEAMROWS];
    int32_t division[STAT_TEAMROWS];
    StatTable table;
    StatCard card;
};
TeamRankings tr;

void cell(int32_t row, int32_t column, char* out, size_t size)
{
    out[0] = 0;
    if (row < 0 || row >= STAT_TEAMROWS) return;
    if (column == 0)
        std::snprintf(out, size, "%s", STAT_teamrows[row].label);
    else if (column == 1)
        STAT_ordinaltext(tr.league[row], out, size);
    else if (column == 2)
        STAT_ordinaltext(tr.division[row], out, size);
}

// Fills both rank arrays for the current position first, then asks the list to rebuild, because
// cell() reads nothing but these arrays. Any change of position has to be followed by this call.
void rank()
{
    for (int32_t row = 0; row < STAT_TEAMROWS; row++)
        STAT_teamranks(row, tr.position, &tr.league[row], &tr.division[row]);
    STATS_cardset(&tr.card, FE_STATSCARDHEADING, SEAS_leagueteamname(tr.position));
    if (ListState* state = MENU_liststate(&tr.table.list)) UI_listrebuild(state);
}

void enter(void*)
{
    uint32_t teams = STAT_activelist().count;
    // The position is left from the last visit and the active list may be shorter now. An empty
    // list gives 0 too.
    if (tr.position >= teams) tr.position = 0;
    STATS_cardcreate(&tr.card);
    for (int32_t c = 0; c < COLUMNS; c++)
        STATS_cardset(&tr.card, FE_STATSCARDHEADER + c, HEADERS[c]);
    STATS_tablecreate(&tr.table, cell, STAT_TEAMROWS, COLUMNS, COLUMNS);
    STATS_tablepassive(&tr.table);
    // Comes last because it writes the card's heading and looks up the list state, both created
    // above.
    rank();
}

int32_t run(void*, Control*, int32_t event)
{
    int32_t code = MENU_scrolllistevent(&tr.table.list, event);
    if (STATS_tablescroll(&tr.table, event)) code = SCREEN_HANDLED;
    switch (event) {
    case UI_LEFT:
    case UI_RIGHT: {
        uint32_t teams = STAT_activelist().count;
        // Without teams the remainder below would divide by zero.
        if (teams == 0) return SCREEN_HANDLED;
        // LEFT adds teams - 1 because an unsigned position cannot go below zero. With 30 teams,
        // LEFT from 0 gives 29 % 30 = 29, and RIGHT from 29 gives 30 % 30 = 0.
        tr.position = (tr.position + (event == UI_LEFT ? teams - 1 : 1)) % teams;
        MENU_soundmove();
        rank();
        return SCREEN_HANDLED;
    }
    case UI_SELECT:
    case UI_PAUSE:
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    default:
        return code;
    }
}

void leave(void*)
{
    STATS_tablefree(&tr.table);
    STATS_cardfree(&tr.card);
}

} // namespace

const ScreenDescriptor FE_teamrankingsscreen = {
    enter, run, leave, HELP, "TEAMrankings", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};

void FE_teamrankingsopen()
{
    SCREEN_push(&FE_teamrankingsscreen);
}
