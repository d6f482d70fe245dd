// "ALL - TIMErecords": the fourteen single-game records in a scroll list,
// with the holder's team in the front end and the user's and holder's names
// in a game.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/recordsview.h"
#include "frontend/screen.h"
#include "frontend/statscreentable.h"
#include "frontend/toolkit.h"

namespace {

// Shows the single-game records as a scroll list whose texts come from VIEW_recordcell.
// FE_recordsopen sets the in-game flag and pushes the screen; enter reads that flag to choose the
// column count and whether to create the holder's card. After that each event goes through run to
// the list, and holdercard then brings the card into line with the cursor. All of it works on the
// one static records object, which leave empties again apart from the flag.
constexpr const char* HELP = "~G ~I = SCROLL RECORDS.|SPACEBAR, ESC = ~9.| |~2 OR ~3.@~4|   ~13 RECORDS.|   "
                             "LEFT/~8 ~9.|   ~6| |~1 OR ~3.@~G ~I = SCROLL RECORDS.|START, BUT3 = ~9.| |~1 OR ~2.";
constexpr uint8_t ROWS = FE_RECORDSROWS;
constexpr uint8_t COLUMNS = FE_RECORDSCOLUMNS;
constexpr uint32_t CELLS = ROWS * COLUMNS;
constexpr uint8_t FIRSTCELL = 1;
constexpr uint8_t CELLCHARS = 32;

struct Records {
    bool ingame = false;
    const char* texts[CELLS] = {};
    char cells[CELLS][CELLCHARS] = {};
    MessageLines strings = {CELLS, texts};
    ScrollList list = {};
    StatCard card = {};
    // The row the card shows now; -1 matches no row and so forces the first fill.
    int32_t shownrow = -1;
};
Records records;

void cell(int32_t row, void* out, intptr_t, int32_t index)
{
    // Cells are numbered column by column from FIRSTCELL, so the division gives the column. If
    // ROWS were 10, index 25 would give (25 - 1) / 10 = 2, the third column.
    int32_t column = (index - FIRSTCELL) / ROWS;
    VIEW_recordcell(row, column, records.ingame, static_cast<char*>(out), CELLCHARS);
}
const ListDrawRoutine DRAW[COLUMNS] = {cell, cell, cell, cell};
const uint8_t WIDTHS[COLUMNS] = {CELLCHARS, CELLCHARS, CELLCHARS, CELLCHARS};
// The first cell of each column, in the same numbering that cell() undoes; change both together.
const uint8_t STARTS[COLUMNS] = {FIRSTCELL, FIRSTCELL + ROWS, FIRSTCELL + 2 * ROWS, FIRSTCELL + 3 * ROWS};

// In the front end the holder's card follows the cursor.
void holdercard()
{
    // Without a card, as in a game, there is nothing to update.
    if (records.ingame || !records.card.prim) return;
    ListState* state = MENU_liststate(&records.list);
    // The list's scroll offset plus the cursor's place in the window: first row 4 and cursor 2
    // give record 6.
    int32_t row = state ? state->firstrow + state->cursorrow : 0;
    if (row == records.shownrow) return;
    records.shownrow = row;
    for (int32_t line = 0; line < VIEW_RECORDCARDLINES; line++) {
        char text[STATS_LINEBYTES];
        VIEW_recordcard(row, line, text, sizeof text);
        STATS_cardset(&records.card, FE_STATSCARDLINE + line, text);
    }
}

void enter(void*)
{
    records.list = {};
    for (uint32_t i = 0; i < CELLS; i++) {
        records.cells[i][0] = 0;
        // The list reads its cells through these pointers, so they are set before it is created.
        records.texts[i] = records.cells[i];
    }
    ScrollListSpec layout = {};
    layout.cells = &records.strings;
    layout.textprim = FE_PRIM_RECORDSLIST;
    layout.cursorbarprim = FE_PRIM_RECORDSBAR;
    layout.visiblerows = ROWS;
    layout.rows = VIEW_RECORDS;
    // The front end shows no fourth column: the names are the game's.
    layout.columns = records.ingame ? COLUMNS : COLUMNS - 1;
    layout.widths = WIDTHS;
    layout.cellstarts = STARTS;
    layout.draw = DRAW;
    layout.rowroutine = MENU_listbarrow;
    layout.cursorstyle = 1;
    layout.arrowset = 0;
    layout.headerslot = UI_NOHEADER;
    Control* list = MENU_createscrolllist(&layout, &records.list);
    if (list) UI_setfocus(list);
    records.card = {};
    records.shownrow = -1;
    if (!records.ingame) STATS_cardcreate(&records.card);
    holdercard();
}

int32_t run(void*, Control*, int32_t event)
{
    switch (event) {
    case UI_ESC:
    case UI_PAUSE:
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    default: {
        int32_t code = MENU_scrolllistevent(&records.list, event);
        // Runs after the list has handled the event, so the card follows the cursor's new row.
        holdercard();
        return code;
    }
    }
}

void leave(void*)
{
    MENU_freescrolllist(&records.list);
    records.list = {};
    // No card exists in a game, so it is freed only when its prim was created.
    if (records.card.prim) STATS_cardfree(&records.card);
    records.card = {};
}

} // namespace

const ScreenDescriptor FE_recordsscreen = {
    enter, run, leave, HELP, "ALL - TIMErecords", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};

void FE_recordsopen(int32_t ingame)
{
    // Must be set before the push, since enter lays the screen out by it.
    records.ingame = ingame != 0;
    SCREEN_push(&FE_recordsscreen);
}
