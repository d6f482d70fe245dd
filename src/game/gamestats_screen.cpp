// "GAMEstats": the two teams' totals of the game side by side.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "frontend/statscreentable.h"
#include "game/pause.h"
#include "game/playbyplay.h"
#include "game/statsscreen.h"
#include "graphics/prm.h"

#include <cstdio>

namespace {

constexpr const char* HELP = "~G ~I = SCROLL STATS.|SPACEBAR, ENTER, ESC = ~9.| |~2 OR ~3.@~4|   ~13 STATS.|   "
                             "LEFT/~8 ~9.|   ~6| |~1 OR ~3.@~G ~I = SCROLL STATS.|START, BUT2, BUT3 = ~9.| |~1 OR ~2.";

// A team's name over its column, cut to the column's width should a name be
// longer than the column in the font the card's headers are drawn in (text
// style 1, whichever font the screens that open this one give it).
constexpr int32_t NAMESTYLE = 1;
constexpr int32_t NAMEGAP = 6;

struct GameStats {
    StatTable table;
    StatCard card;
};
GameStats gs;

void cell(int32_t row, int32_t column, char* out, size_t size)
{
    GAMESTATS_cell(row, column, out, size);
}

void enter(void*)
{
    STATS_cardcreate(&gs.card, FE_PRIM_GAMESTATSCARD);
    STATS_cardset(&gs.card, FE_STATSCARDHEADING, "GAME STATS");
    for (int32_t side = 0; side < 2; ++side) {
        char name[STATS_LINEBYTES];
        MSG_teamname(side, name, sizeof name);
        FE_fittext(name, FE_gamestatscolumnx(2) - FE_gamestatscolumnx(1) - NAMEGAP, prmGetTextFont(NAMESTYLE));
        STATS_cardset(&gs.card, FE_STATSCARDHEADER + 1 + side, name);
    }
    STATS_tablecreate(&gs.table, cell, STAT_GAMEROWS, 3, 3, false, FE_PRIM_GAMESTATSTABLE);
}

int32_t run(void*, Control*, int32_t event)
{
    const int32_t code = MENU_scrolllistevent(&gs.table.list, event);
    if (event == UI_SELECT || event == UI_PAUSE) {
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    }
    return code;
}

void leave(void*)
{
    STATS_tablefree(&gs.table);
    STATS_cardfree(&gs.card);
}

const ScreenDescriptor screen = {enter, run, leave, HELP, "GAMEstats", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};

} // namespace

void GAMESTATS_cell(int32_t row, int32_t column, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    if (row < 0 || row >= STAT_GAMEROWS) return;
    const TeamStatRow& r = STAT_gamerows[row];
    if (column == 0)
        std::snprintf(out, size, "%s", r.label);
    else if (column == 1 || column == 2)
        STAT_formatteamrow(r, column - 1, out, size);
}

void PAUSE_opengamestats()
{
    SCREEN_push(&screen);
}
