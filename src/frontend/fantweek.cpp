// "PLAYweek" of the fantasy league: the week's games in the game list's
// scroll list, with the round's title and the column heading; LEFT and
// RIGHT change the week, ENTER selects a game for the field, SPACEBAR plays
// or simulates, and after the final offers the league's reset.
#include "frontend/controls.h"
#include "frontend/ctrlselect.h"
#include "frontend/fantasy.h"
#include "frontend/feprims.h"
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
constexpr uint8_t ROWS = FE_GAMELISTROWS;
constexpr uint8_t COLUMNS = FE_GAMELISTCOLUMNS;
static_assert(COLUMNS == FWEEK_COLUMNS);
constexpr uint32_t CELLS = ROWS * COLUMNS;
constexpr uint32_t SLOTS = FE_GAMELISTHEADSLOT + 1;

struct Screen {
    const char* texts[SLOTS] = {};
    char cells[CELLS][FWEEK_TEXTBYTES] = {};
    char title[FWEEK_TEXTBYTES] = {};
    char heading[FWEEK_TEXTBYTES] = {};
    MessageLines strings = {SLOTS, texts};
    ScrollList list = {};
    bool started = false;
};
Screen screen;

void cell(int32_t row, void* out, intptr_t, int32_t index)
{
    FE_fantweekcell(row, (index - 1) / ROWS, static_cast<char*>(out), FWEEK_TEXTBYTES);
}
const ListDrawRoutine DRAW[COLUMNS] = {cell, cell, cell, cell, cell, cell, cell, cell, cell, cell};
const uint8_t WIDTHS[COLUMNS] = {FWEEK_TEXTBYTES, FWEEK_TEXTBYTES, FWEEK_TEXTBYTES, FWEEK_TEXTBYTES, FWEEK_TEXTBYTES,
                                 FWEEK_TEXTBYTES, FWEEK_TEXTBYTES, FWEEK_TEXTBYTES, FWEEK_TEXTBYTES, FWEEK_TEXTBYTES};
const uint8_t STARTS[COLUMNS] = {1,
                                 1 + ROWS,
                                 1 + 2 * ROWS,
                                 1 + 3 * ROWS,
                                 1 + 4 * ROWS,
                                 1 + 5 * ROWS,
                                 1 + 6 * ROWS,
                                 1 + 7 * ROWS,
                                 1 + 8 * ROWS,
                                 1 + 9 * ROWS};
void rowmoved(DisplayObject*, int32_t, intptr_t) {}

int32_t cursorrow()
{
    ListState* state = MENU_liststate(&screen.list);
    return state ? state->firstrow + state->cursorrow : 0;
}

void titles()
{
    FE_fantweektitle(screen.title, sizeof screen.title);
    std::snprintf(screen.heading, sizeof screen.heading, "%s", FE_fantweekheading());
}

void refresh()
{
    titles();
    int32_t rows = FE_fantweekrows();
    MENU_setlistrows(&screen.list, rows > 0 ? rows : 1, COLUMNS);
}

void enter(void*)
{
    screen.list = {};
    screen.started = false;
    for (uint32_t i = 0; i < SLOTS; i++)
        screen.texts[i] = "";
    for (uint32_t i = 0; i < CELLS; i++) {
        screen.cells[i][0] = 0;
        screen.texts[1 + i] = screen.cells[i];
    }
    screen.texts[FE_GAMELISTTITLESLOT] = screen.title;
    screen.texts[FE_GAMELISTHEADSLOT] = screen.heading;
    FE_fantweekopen();
    ScrollListSpec layout = {};
    layout.cells = &screen.strings;
    layout.textprim = FE_PRIM_GAMELIST;
    layout.cursorbarprim = FE_PRIM_GAMELISTBAR;
    layout.visiblerows = ROWS;
    int32_t rows = FE_fantweekrows();
    layout.rows = static_cast<uint16_t>(rows > 0 ? rows : 1);
    layout.columns = COLUMNS;
    layout.widths = WIDTHS;
    layout.cellstarts = STARTS;
    layout.draw = DRAW;
    layout.rowroutine = rowmoved;
    layout.cursorstyle = 1;
    layout.arrowset = 0;
    layout.headerslot = UI_NOHEADER;
    titles();
    Control* list = MENU_createscrolllist(&layout, &screen.list);
    if (list) UI_setfocus(list);
}

int32_t run(void*, Control*, int32_t event)
{
    if (screen.started && event != UI_SCREENRESUMED) return SCREEN_HANDLED;
    switch (event) {
    case UI_SCREENRESUMED:
        // Back from CONTROLLERselect without a game: the list runs again.
        screen.started = false;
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
            screen.started = true;
            FE_controllerselect();
        }
        return SCREEN_HANDLED;
    }
    default:
        break;
    }
    return MENU_scrolllistevent(&screen.list, event);
}

void leave(void*)
{
    MENU_freescrolllist(&screen.list);
    screen.list = {};
}

} // namespace

const ScreenDescriptor FE_fantasyweekscreen = {enter, run, leave,     HELP, "PLAYweek", nullptr, SCREEN_DEFAULTBACKDROP,
                                               0xFF,  0,   0x32000200};

void FANT_weekopen()
{
    SCREEN_push(&FE_fantasyweekscreen);
}
