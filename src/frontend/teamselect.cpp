// "TEAMselect": the season's 30 league positions by name, a mark on every
// team a user plays, the highlighted team's helmet and picture; ENTER marks
// or clears the highlighted team and leaving marks the week's user games
// again.
#include "frontend/controls.h"
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/frontend.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "frontend/week.h"
#include "game/records/setup.h"
#include "game/records/state.h"
#include "league/season.h"

#include <cstdio>

namespace {

constexpr const char* HELP = "~G ~I = MOVE CURSOR.|ENTER = SELECT/UNSELECT TEAM.|SPACEBAR, ESC = ~9.";
constexpr uint8_t ROWS = FE_TEAMSELECTROWS;
constexpr uint8_t COLUMNS = 2; // the mark, the name
constexpr uint32_t CELLS = ROWS * COLUMNS;
constexpr uint32_t TEXTBYTES = 32;
constexpr uint16_t GAMEKIND_PRACTICEWORD = 11;

struct Select {
    const char* texts[CELLS + 1] = {};
    char cells[CELLS][TEXTBYTES] = {};
    // One string more than there are cells, because slot 0 stays empty and the cells begin at slot
    // 1.
    MessageLines strings = {CELLS + 1, texts};
    ScrollList list = {};
    PictureHolder* picture = nullptr; // the highlighted team's, from the helmets' archive
};
Select select;

// Slots 1 to ROWS are the marks and the ROWS slots after them the names, which is why the slot
// number alone tells the column. The mark is read from the season record at each draw, with no
// copy kept here.
void cell(int32_t row, void* out, intptr_t, int32_t index)
{
    char* text = static_cast<char*>(out);
    if (row < 0 || row >= static_cast<int32_t>(SEAS_POSITIONS)) {
        text[0] = 0;
    } else if (index <= ROWS) {
        std::snprintf(text, TEXTBYTES, "%s", SEAS_record[SEAS_USERFLAGSAT + row] ? "*" : "");
    } else {
        std::snprintf(text, TEXTBYTES, "%s", SEAS_leagueteamname(static_cast<uint32_t>(row)));
    }
}
const ListDrawRoutine DRAW[COLUMNS] = {cell, cell};
const uint8_t WIDTHS[COLUMNS] = {TEXTBYTES, TEXTBYTES};
const uint8_t STARTS[COLUMNS] = {1, 1 + ROWS};

// The highlighted team's helmet follows the cursor.
void rowmoved(DisplayObject*, int32_t cursor, intptr_t)
{
    if (cursor >= 0 && cursor < static_cast<int32_t>(SEAS_POSITIONS))
        MENU_setteamicon(static_cast<int32_t>(SEAS_rosterteam(static_cast<uint32_t>(cursor))), 1);
}

int32_t cursorrow()
{
    ListState* state = MENU_liststate(&select.list);
    // The cursor counts from the first visible row: scrolled down by 5 with the cursor on visible
    // row 2, the team is 7. Without a list state it is row 0.
    return state ? state->firstrow + state->cursorrow : 0;
}

// The highlighted team's picture follows the cursor once its entry is read;
// a team without a picture in the archive shows none.
void showpicture()
{
    int32_t row = cursorrow();
    int32_t entry = row >= 0 && row < static_cast<int32_t>(SEAS_POSITIONS)
                        ? FE_teamimageindex(static_cast<int32_t>(SEAS_rosterteam(static_cast<uint32_t>(row))), 0)
                        : -1;
    // An entry of size 0 holds no picture, so it is treated like a team without an index.
    if (entry >= 0 && ARC_entrysize(FE_viewports.helmets, entry) == 0) entry = -1;
    MENU_pictureset(select.picture, entry);
}

void enter(void*)
{
    select.list = {};
    select.texts[0] = "";
    for (uint32_t i = 0; i < CELLS; i++) {
        select.cells[i][0] = 0;
        select.texts[1 + i] = select.cells[i];
    }
    ScrollListSpec layout = {};
    layout.cells = &select.strings;
    layout.textprim = FE_PRIM_TEAMSELECT;
    layout.cursorbarprim = FE_PRIM_TEAMSELECTBAR;
    layout.visiblerows = ROWS;
    layout.rows = SEAS_POSITIONS;
    layout.columns = COLUMNS;
    layout.widths = WIDTHS;
    layout.cellstarts = STARTS;
    layout.draw = DRAW;
    layout.rowroutine = rowmoved;
    layout.cursorstyle = 1;
    layout.headerslot = UI_NOHEADER;
    Control* list = MENU_createscrolllist(&layout, &select.list);
    if (list) UI_setfocus(list);
    // The holder is created with no entry chosen (-1); showpicture() picks one on the next event.
    // With no helmets archive open the pointer stays null.
    if (FE_viewports.helmets != ARC_NONE)
        select.picture = MENU_picturecreate(FE_viewports.helmets, -1, FE_TEAMSELECTPICTURESLOT);
}

int32_t run(void*, Control*, int32_t event)
{
    // Runs before the event is handled, so a cursor move made by the list below reaches the
    // picture on the next call.
    showpicture();
    switch (event) {
    case UI_SELECT:
        // A refused mark returns 0 and leaves both the sound and the list alone.
        if (FE_teamselecttoggle(static_cast<uint32_t>(cursorrow()))) {
            MENU_soundselect();
            // The row count is the same as before; the call is made so that the changed mark is
            // drawn.
            MENU_setlistrows(&select.list, SEAS_POSITIONS, COLUMNS);
        }
        return SCREEN_HANDLED;
    case UI_PAUSE:
    case UI_ESC:
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    default:
        return MENU_scrolllistevent(&select.list, event);
    }
}

void leave(void*)
{
    // Comes first, so the week's user games are marked again from the flags as the user leaves
    // them.
    FE_teamselectleave();
    MENU_freescrolllist(&select.list);
    select.list = {};
    MENU_picturefree(select.picture);
    select.picture = nullptr;
}

} // namespace

// SCREEN_ESCSTAYS belongs with the UI_ESC case in run(), which goes back itself. Dropping one
// without the other would change how many screens ESC leaves.
const ScreenDescriptor FE_teamselectscreen = {
    enter, run, leave, HELP, "TEAMselect", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, SCREEN_ESCSTAYS};

uint32_t FE_teamselectmarked()
{
    uint32_t marked = 0;
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++)
        if (SEAS_record[SEAS_USERFLAGSAT + p]) marked++;
    return marked;
}

// Returns 1 when the flag changed and 0 when the position is out of range or the limit is reached.
// Clearing a mark is not subject to the limit.
int32_t FE_teamselecttoggle(uint32_t position)
{
    if (position >= SEAS_POSITIONS) return 0;
    uint8_t& flag = SEAS_record[SEAS_USERFLAGSAT + position];
    if (flag) {
        flag = 0;
        return 1;
    }
    bool one = SEAS_getfranchise() != nullptr || GAME_setup.kind == GAMEKIND_PRACTICEWORD;
    // With a franchise or in practice the limit is one team, so a second mark is refused until the
    // first is cleared; it does not move the mark. Otherwise the limit is the number of positions.
    if (FE_teamselectmarked() >= (one ? 1u : SEAS_POSITIONS)) return 0;
    flag = 1;
    return 1;
}

void FE_teamselectleave()
{
    SEAS_markusergames();
}
