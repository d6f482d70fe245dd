// "PLAYweek" of the fantasy league: the week's games in the game list's
// scroll list, with the round's title and the column heading; LEFT and
// RIGHT change the week, ENTER selects a game for the field, SPACEBAR plays
// or simulates, and after the final offers the league's reset.
#include "frontend/controls.h"
#include "frontend/ctrlselect.h"
#include "frontend/fantasy.h"
#include "frontend/feprims.h"
#include "frontend/gametable.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "frontend/week.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr const char* HELP =
    "~G ~I = SCROLL GAMES.|~H ~J = CHANGE WEEK.|ENTER = SELECT/UNSELECT GAME.|SPACEBAR = PLAY HIGHLIGHTED GAME, IF "
    "NO GAMES ARE HIGHLIGHTED, SIMULATE ALL GAMES.|ESC = ~9.| |~2 OR ~3.@~4|  ~13 GAMES.|   LEFT/RIGHT WEEK ARROWS = "
    "CHANGE WEEK.|   ~8 PLAY HIGHLIGHTED GAME, IF NO GAMES ARE HIGHLIGHTED, SIMULATE ALL GAMES.|   ~7 ~9.|   "
    "~6|~11|   GAME = SELECT/UNSELECT GAME.| |~1 OR ~3.@~G ~I = SCROLL GAMES.|~H ~J = CHANGE WEEK.|BUT2 = "
    "SELECT/UNSELECT GAME.|START = PLAY HIGHLIGHTED GAME, IF NO GAMES ARE HIGHLIGHTED, SIMULATE ALL GAMES.|BUT3 = "
    "~9.| |~1 OR ~2.";
static_assert(FE_GAMELISTCOLUMNS == FWEEK_COLUMNS);
static_assert(FWEEK_TEXTBYTES == GTABLE_TEXTBYTES);

GameTable table;
bool started = false;

void cell(int32_t row, void* out, intptr_t, int32_t index)
{
    FE_fantweekcell(row, FE_gametablecolumn(index), static_cast<char*>(out), FWEEK_TEXTBYTES);
}

int32_t cursorrow()
{
    return FE_gametablecursor(&table);
}

void titles()
{
    FE_fantweektitle(table.title, sizeof table.title);
    std::snprintf(table.heading, sizeof table.heading, "%s", FE_fantweekheading());
}

void refresh()
{
    titles();
    FE_gametablerows(&table, FE_fantweekrows());
}

void enter(void*)
{
    started = false;
    FE_fantweekopen();
    // The title and heading are in place before the list first draws.
    titles();
    FE_gametableopen(&table, cell, FE_fantweekrows());
}

int32_t run(void*, Control*, int32_t event)
{
    if (started && event != UI_SCREENRESUMED) return SCREEN_HANDLED;
    switch (event) {
    case UI_SCREENRESUMED:
        // Back from CONTROLLERselect without a game: the list runs again.
        started = false;
        FE_fantweekopen();
        refresh();
        break;
    case UI_LEFT:
    case UI_RIGHT:
        MENU_soundmove();
        if (FE_fantweekbrowse(event == UI_LEFT ? -1 : 1)) refresh();
        return SCREEN_HANDLED;
    case UI_SELECT:
        if (FE_fantweektoggle(cursorrow())) {
            MENU_soundselect();
            refresh();
        }
        return SCREEN_HANDLED;
    case UI_PAUSE:
    case UI_ESC: {
        MENU_soundselect();
        int32_t result = FE_fantweekkey(event == UI_ESC);
        if (result == FWEEK_BACK) SCREEN_back();
        if (result == FWEEK_SIMULATED) refresh();
        if (result == FWEEK_USERGAME) {
            started = true;
            FE_controllerselect();
        }
        return SCREEN_HANDLED;
    }
    default:
        break;
    }
    return MENU_scrolllistevent(&table.list, event);
}

void leave(void*)
{
    FE_gametableclose(&table);
}

} // namespace

const ScreenDescriptor FE_fantasyweekscreen = {enter, run, leave,     HELP, "PLAYweek", nullptr, SCREEN_DEFAULTBACKDROP,
                                               0xFF,  0,   0x32000200};

void FANT_weekopen()
{
    SCREEN_push(&FE_fantasyweekscreen);
}
