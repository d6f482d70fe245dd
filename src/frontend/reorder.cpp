// "REORDERroster": LEFT and RIGHT choose a position; ENTER picks a player of
// the team and ENTER again his partner, and the two exchange places (each
// taking the other's position); the same player picked twice takes the
// chosen position.
#include "frontend/controls.h"
#include "frontend/frontoffice.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "frontend/statscreentable.h"
#include "game/team.h"
#include "league/office.h"
#include "league/rosteredits.h"
#include "league/stats.h"

#include <cstdio>

namespace {

constexpr const char* HELP = "~G ~I = SCROLL PLAYERS.|~H ~J = CHOOSE POSITION.|LEFT/RIGHT SHIFT = CHANGE "
                             "TEAMS.|ENTER = SELECT PLAYER.|SPACEBAR, ESC = CANCEL SELECTION OR GO TO ~9.";

struct Screen {
    StatTable table;
    StatCard card;
    uint8_t position;
    int32_t picked; // the first player's slot, -1 while none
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
    char text[STATS_LINEBYTES];
    STATS_cardset(&screen.card, FE_STATSCARDHEADING, ROSTER_teamname(FO_team));
    std::snprintf(text, sizeof text, "POSITION %s", FO_positionname(screen.position));
    STATS_cardset(&screen.card, FE_STATSCARDLINE, text);
    if (screen.picked >= 0) {
        char name[24];
        FO_recordcell(GAME_teams[0].players[screen.picked], 1, name, sizeof name);
        std::snprintf(text, sizeof text, "SWAP %s WITH", name);
    } else {
        text[0] = 0;
    }
    STATS_cardset(&screen.card, FE_STATSCARDLINE + 1, text);
    for (int32_t c = 0; c < FE_STATSCOLUMNS; c++)
        STATS_cardset(&screen.card, FE_STATSCARDHEADER + c, "");
}

void rebuild()
{
    STATS_tablesize(&screen.table, rows(), FO_FROZEN);
    refresh();
}

void pick(uint32_t slot)
{
    if (!OFFICE_usedslot(0, slot)) return;
    if (screen.picked < 0) {
        if (ROSTER_teamsize(0) < 2) {
            FO_reordernopartner();
            return;
        }
        screen.picked = static_cast<int32_t>(slot);
        return;
    }
    uint32_t first = static_cast<uint32_t>(screen.picked);
    screen.picked = -1;
    if (first == slot) {
        FO_reorderassign(slot, screen.position);
        return;
    }
    ROSTER_buildkeymaps();
    FO_reorderswap(first, slot);
    ROSTER_freekeymaps();
}

void enter(void*)
{
    OFFICE_loadside(0, FO_team);
    screen.picked = -1;
    screen.position = 0;
    STATS_cardcreate(&screen.card);
    STATS_tablecreate(&screen.table, cell, rows(), FO_FROZEN, FO_FROZEN);
    refresh();
}

int32_t run(void*, Control*, int32_t event)
{
    switch (event) {
    case UI_BUTTON5:
    case UI_BUTTON6:
        MENU_soundmove();
        FO_stepteam(event);
        screen.picked = -1;
        rebuild();
        return SCREEN_HANDLED;
    case UI_LEFT:
    case UI_RIGHT:
        MENU_soundmove();
        screen.position = static_cast<uint8_t>((screen.position + (event == UI_LEFT ? POS_COUNT - 1 : 1)) % POS_COUNT);
        refresh();
        return SCREEN_HANDLED;
    case UI_SELECT:
        MENU_soundselect();
        pick(static_cast<uint32_t>(STATS_tablerow(&screen.table)));
        rebuild();
        return SCREEN_HANDLED;
    case UI_ESC:
    case UI_PAUSE:
        MENU_soundselect();
        if (screen.picked >= 0) {
            screen.picked = -1;
            refresh();
        } else {
            SCREEN_back();
        }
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

const ScreenDescriptor FO_reorderscreen = {
    enter, run, leave, HELP, "REORDERroster", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, SCREEN_ESCSTAYS};
