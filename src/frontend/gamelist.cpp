// "PLAYweek": the week's games in a scroll list of ten columns, with the
// shown week's title and column heading; LEFT and RIGHT change the week,
// ENTER selects a game for the field, the scouting key opens the report and
// SPACEBAR plays or simulates.
#include "frontend/controls.h"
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
    "~G ~I = SCROLL GAMES.|~H ~J = CHANGE WEEK.|LEFT SHIFT = SCOUTING REPORT.|ENTER = SELECT/UNSELECT GAME.|AFTER "
    "GAME IS SELECTED:|   TAB = CHANGE FOCUS.|   ~H ~J = CHANGE TEAM/PLAYBOOK.|SPACEBAR = PLAY SELECTED GAMES.|ESC = "
    "~9.|~2 OR ~3.@~4|   ~13 GAMES.|   LEFT/RIGHT WEEK ARROWS = CHANGE WEEK.|   ~8 PLAY SELECTED GAMES.|   ~7 ~9.|   "
    "~6|   BUTTON = CHANGE TEAM/PLAYBOOK (WHEN TEAM(S) SELECTED).|~11|   GAME = SELECT/UNSELECT GAME.|~1 OR "
    "~3.@~G ~I = SCROLL GAMES.|~H ~J = CHANGE WEEK.|BUT5 = SCOUTING REPORT.|BUT2 = SELECT/UNSELECT GAME.|AFTER GAME "
    "IS SELECTED:|   BUT1 = CHANGE FOCUS.|   ~H ~J = CHANGE TEAM/PLAYBOOK.|START = PLAY SELECTED GAMES.|BUT3 = "
    "~9.|~1 OR ~2.";
constexpr int32_t EVENT_SCOUT = 4;
constexpr int32_t EVENT_BOOK = 29;
static_assert(GLIST_TEXTBYTES == GTABLE_TEXTBYTES);

GameTable table;
bool started = false;

void cell(int32_t row, void* out, intptr_t, int32_t index)
{
    FE_gamelistcell(row, FE_gametablecolumn(index), static_cast<char*>(out), GLIST_TEXTBYTES);
}

int32_t cursorrow()
{
    return FE_gametablecursor(&table);
}

void titles()
{
    FE_gamelisttitle(table.title, sizeof table.title);
    std::snprintf(table.heading, sizeof table.heading, "%s", FE_gamelistheading());
}

void refresh()
{
    titles();
    FE_gametablerows(&table, FE_gamelistrows());
}

void enter(void*)
{
    started = false;
    FE_gamelistopen();
    // The title and heading are in place before the list first draws.
    titles();
    FE_gametableopen(&table, cell, FE_gamelistrows());
}

int32_t run(void*, Control*, int32_t event)
{
    if (started && event != UI_SCREENRESUMED) return SCREEN_HANDLED;
    switch (event) {
    case UI_SCREENRESUMED:
        // Back from CONTROLLERselect without a game: the list runs again.
        started = false;
        refresh();
        break;
    case UI_LEFT:
    case UI_RIGHT:
        MENU_soundmove();
        FE_gamelistbrowse(event == UI_LEFT ? -1 : 1);
        refresh();
        return SCREEN_HANDLED;
    case EVENT_SCOUT:
        if (FE_gamelistscout(cursorrow()) == 1) MENU_soundselect();
        return SCREEN_HANDLED;
    case UI_SELECT:
        if (FE_gamelisttoggle(cursorrow())) {
            MENU_soundselect();
            refresh();
        }
        return SCREEN_HANDLED;
    case UI_PAUSE:
    case UI_ESC: {
        MENU_soundselect();
        int32_t result = FE_gamelistkey(cursorrow(), event == UI_ESC);
        if (result == GLIST_BACK) SCREEN_back();
        if (result == GLIST_USERGAME) started = true;
        if (result == GLIST_SIMULATED) refresh();
        return SCREEN_HANDLED;
    }
    case EVENT_BOOK:
        return SCREEN_HANDLED;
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

const ScreenDescriptor FE_gamelistscreen = {enter, run, leave,     HELP, "PLAYweek", nullptr, SCREEN_DEFAULTBACKDROP,
                                            0xFF,  0,   0x1E000200};
