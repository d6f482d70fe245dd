// "RELEASEplayer": the team's roster; ENTER releases the highlighted player
// to the free-agent list once the league's rules allow it.
#include "frontend/controls.h"
#include "frontend/frontoffice.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "frontend/statscreentable.h"
#include "game/team.h"
#include "league/office.h"
#include "league/rosteredits.h"

#include <cstdio>

namespace {

constexpr const char* HELP = "~G ~I = SCROLL PLAYERS.|~H ~J = SCROLL ATTRIBUTES.|LEFT/RIGHT SHIFT = CHANGE "
                             "TEAMS.|ENTER = RELEASE PLAYER.|SPACEBAR, ESC = ~9.";

struct Screen {
    StatTable table;
    StatCard card;
};
Screen screen;

int32_t rows()
{
    return static_cast<int32_t>(ROSTER_teamsize(0));
}

void cell(int32_t row, int32_t column, char* out, size_t size)
{
    bool used = OFFICE_usedslot(0, static_cast<uint32_t>(row));
    FO_recordcell(used ? GAME_teams[0].players[row] : nullptr, column, out, size);
}

void refresh()
{
    char text[STATS_LINEBYTES], money[24];
    STATS_cardset(&screen.card, FE_STATSCARDHEADING, ROSTER_teamname(FO_team));
    FO_money(OFFICE_payroll(0), money, sizeof money);
    std::snprintf(text, sizeof text, "PAYROLL %s", money);
    STATS_cardset(&screen.card, FE_STATSCARDLINE, text);
    std::snprintf(text, sizeof text, "PLAYERS %d", rows());
    STATS_cardset(&screen.card, FE_STATSCARDLINE + 1, text);
    int32_t first = STATS_tablefirstcolumn(&screen.table);
    for (int32_t c = 0; c < FE_STATSCOLUMNS; c++)
        STATS_cardset(&screen.card, FE_STATSCARDHEADER + c, FO_columntitle(c < FO_FROZEN ? c : c + first));
}

void rebuild()
{
    STATS_tablesize(&screen.table, rows(), FO_COLUMNS);
    refresh();
}

void enter(void*)
{
    OFFICE_loadside(0, FO_team);
    STATS_cardcreate(&screen.card);
    STATS_tablecreate(&screen.table, cell, rows(), FO_COLUMNS, FO_FROZEN);
    refresh();
}

int32_t run(void*, Control*, int32_t event)
{
    switch (event) {
    case UI_BUTTON5:
    case UI_BUTTON6:
        MENU_soundmove();
        FO_stepteam(event);
        rebuild();
        return SCREEN_HANDLED;
    case UI_SELECT:
        MENU_soundselect();
        FO_release(static_cast<uint32_t>(STATS_tablerow(&screen.table)));
        rebuild();
        return SCREEN_HANDLED;
    case UI_ESC:
    case UI_PAUSE:
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    default: {
        int32_t code = MENU_scrolllistevent(&screen.table.list, event);
        refresh();
        return code;
    }
    }
}

void leave(void*)
{
    STATS_tablefree(&screen.table);
    STATS_cardfree(&screen.card);
}

} // namespace

const ScreenDescriptor FO_releasescreen = {
    enter, run, leave, HELP, "RELEASEplayer", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, SCREEN_ESCSTAYS};
