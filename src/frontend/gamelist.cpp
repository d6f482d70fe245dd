// "PLAYweek": the week's games in a scroll list of ten columns, with the
// shown week's title and column heading; LEFT and RIGHT change the week,
// ENTER selects a game for the field (a marker on each selected row, another
// on the cursor's), TAB takes the focus to the selected row's two playbook
// choices, where LEFT and RIGHT step through the teams' books, the scouting
// key opens the report and SPACEBAR plays or simulates.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/gametable.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "frontend/week.h"
#include "graphics/object.h"
#include "graphics/prm.h"
#include "league/roster.h"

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

constexpr int16_t MARKDEPTH = MENU_TEXTDEPTH;

GameTable table;
bool started = false;
// The team choice set: a playbook choice steps through the league's books.
int32_t choice = 0;
// The marker of each visible selected row and the one on the cursor's row.
DisplayObject* marks[FE_GAMELISTROWS] = {};
DisplayObject* cursormark = nullptr;
MessageLines nostrings = {};

void cell(int32_t row, void* out, intptr_t, int32_t index)
{
    FE_gamelistcell(row, FE_gametablecolumn(index), static_cast<char*>(out), GLIST_TEXTBYTES);
}

int32_t cursorrow()
{
    return FE_gametablecursor(&table);
}

void showat(DisplayObject* object, bool shown, int32_t row)
{
    if (!object) return;
    if (!shown) {
        OBJ_hide(object);
        return;
    }
    prmSetScreenOffset(object, 0, static_cast<int16_t>(FE_GAMELISTROWSTEP * row));
    OBJ_show(object);
}

// Every visible row whose game is selected and unplayed carries a marker;
// the cursor's row carries the other one in its place.
void placemarks()
{
    ListState* state = MENU_liststate(&table.list);
    int32_t first = state ? state->firstrow : 0;
    int32_t cursor = state ? state->cursorrow : -1;
    bool oncursor = false;
    for (int32_t r = 0; r < FE_GAMELISTROWS; r++) {
        bool picked = FE_gamelistpicked(first + r) != 0;
        if (r == cursor && picked) oncursor = true;
        showat(marks[r], picked && r != cursor, r);
    }
    showat(cursormark, oncursor, cursor);
}

void createmarks()
{
    for (DisplayObject*& mark : marks)
        mark = MENU_createprim(&nostrings, FE_PRIM_GAMELISTMARK, MARKDEPTH);
    cursormark = MENU_createprim(&nostrings, FE_PRIM_GAMELISTCURSORMARK, MARKDEPTH);
    placemarks();
}

void freemarks()
{
    for (DisplayObject*& mark : marks) {
        if (mark) MENU_freeprim(mark);
        mark = nullptr;
    }
    if (cursormark) MENU_freeprim(cursormark);
    cursormark = nullptr;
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
    placemarks();
}

// A changed playbook choice (event 29): the row's pair takes it.
void bookchanged()
{
    FE_gamelistsetbook(cursorrow(), FE_gamelistfocus() == GLIST_FOCUSHOME ? 1 : 0, static_cast<int16_t>(choice));
    refresh();
}

// LEFT or RIGHT on a focused playbook choice: the next or previous team's
// book, a changed choice for the row.
void turnchoice(int32_t direction)
{
    int32_t side = FE_gamelistfocus() == GLIST_FOCUSHOME ? 1 : 0;
    int16_t book = FE_gamelistbook(cursorrow(), side);
    constexpr int32_t teams = static_cast<int32_t>(ROSTER_LEAGUETEAMS);
    choice = book < 0 || book >= teams ? 0 : (book + direction + teams) % teams;
    MENU_soundmove();
    bookchanged();
}

void enter(void*)
{
    started = false;
    FE_gamelistopen();
    // The title and heading are in place before the list first draws.
    titles();
    FE_gametableopen(&table, cell, FE_gamelistrows());
    createmarks();
}

int32_t handle(int32_t event)
{
    bool focused = FE_gamelistfocus() != GLIST_FOCUSLIST;
    switch (event) {
    case UI_SCREENRESUMED:
        // Back from CONTROLLERselect without a game: the list runs again.
        started = false;
        refresh();
        break;
    case UI_NEXTCONTROL:
        if (FE_gamelistnextfocus(cursorrow())) {
            MENU_soundselect();
            refresh();
        }
        return SCREEN_HANDLED;
    case UI_LEFT:
    case UI_RIGHT:
        if (focused) {
            turnchoice(event == UI_LEFT ? -1 : 1);
            return SCREEN_HANDLED;
        }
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
        if (focused) bookchanged();
        return SCREEN_HANDLED;
    default:
        break;
    }
    int32_t before = cursorrow();
    int32_t result = MENU_scrolllistevent(&table.list, event);
    // The cursor left the row: its choices give the focus back to the list.
    if (cursorrow() != before && focused) {
        FE_gamelistdropfocus();
        refresh();
    }
    return result;
}

int32_t run(void*, Control*, int32_t event)
{
    if (started && event != UI_SCREENRESUMED) return SCREEN_HANDLED;
    int32_t result = handle(event);
    if (!started) placemarks();
    return result;
}

void leave(void*)
{
    freemarks();
    FE_gametableclose(&table);
}

} // namespace

const ScreenDescriptor FE_gamelistscreen = {enter, run, leave,     HELP, "PLAYweek", nullptr, SCREEN_DEFAULTBACKDROP,
                                            0xFF,  0,   0x1E000200};
