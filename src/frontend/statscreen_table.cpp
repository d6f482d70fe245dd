// The statistics screens' table and card: a scroll list whose cells one
// routine formats, a prim of text lines, and a team's pictures beside them.
#include "frontend/statscreentable.h"

#include "frontend/controls.h"
#include "frontend/femode.h"
#include "frontend/frontend.h"
#include "frontend/screen.h"
#include "platform/archive.h"

#include <cstdio>

namespace {

// Joins a scroll list, a block of text lines and a team's pictures for the statistics screens. The
// list draws every cell through drawcell, which finds the StatTable behind the list's hook and has
// the table's own routine write the text. A card keeps its lines in itself and its prim reads them
// from there. Both must be created before use, and their free functions clear the pointers that
// the other functions test.
struct Layout {
    uint8_t widths[FE_STATSCOLUMNS];
    uint8_t starts[FE_STATSCOLUMNS];
};
constexpr Layout layout()
{
    Layout l = {};
    for (uint8_t c = 0; c < FE_STATSCOLUMNS; c++) {
        l.widths[c] = STATS_CELLBYTES;
        // Cell slots run down one column before the next begins, so column 2 starts 2 *
        // FE_STATSROWS slots after FE_STATSTABLEFIRST. The result is kept in a byte, so the last
        // column must start at 255 or below.
        l.starts[c] = static_cast<uint8_t>(FE_STATSTABLEFIRST + c * FE_STATSROWS);
    }
    return l;
}
constexpr Layout LAYOUT = layout();

// One routine draws every column: the fourth word is the absolute column.
void drawcell(int32_t row, void* out, intptr_t user, int32_t column)
{
    // The hook's widget can be read as the StatTable only because the list is that struct's first
    // member; moving the member would break this cast.
    auto* hook = reinterpret_cast<ScrollListHook*>(user);
    auto* table = hook ? reinterpret_cast<StatTable*>(hook->widget) : nullptr;
    if (table && table->cell) table->cell(row, column, static_cast<char*>(out), STATS_CELLBYTES);
}
const ListDrawRoutine DRAW[1] = {drawcell};

int32_t atleastone(int32_t n)
{
    return n < 1 ? 1 : n;
}

} // namespace

Control* STATS_tablecreate(StatTable* table, StatCellRoutine cell, int32_t rows, int32_t columns, int32_t frozen,
                           bool cursorbar, uint16_t textprim)
{
    table->list = {};
    table->cell = cell;
    for (const char*& text : table->texts)
        text = nullptr;
    // The strings point into the table itself, so the table must stay at its address while the
    // list exists.
    table->strings = {FE_STATSTABLESLOTS, table->texts};
    rows = atleastone(rows);
    columns = atleastone(columns);
    ScrollListSpec shape = {};
    shape.cells = &table->strings;
    shape.textprim = textprim;
    shape.cursorbarprim = FE_PRIM_STATSTABLEBAR;
    shape.visiblerows = FE_STATSROWS;
    shape.rows = static_cast<uint16_t>(rows);
    shape.columns = FE_STATSCOLUMNS;
    shape.columnsetup = 1;
    shape.columncount = static_cast<uint16_t>(columns);
    // Held between 0 and FE_STATSCOLUMNS: -1 freezes nothing, and a count above the visible
    // columns freezes just those.
    shape.frozen = static_cast<uint8_t>(frozen < 0 ? 0 : frozen > FE_STATSCOLUMNS ? FE_STATSCOLUMNS : frozen);
    shape.widths = LAYOUT.widths;
    shape.cellstarts = LAYOUT.starts;
    shape.draw = DRAW;
    shape.rowroutine = cursorbar ? MENU_listbarrow : nullptr;
    shape.cursorstyle = 1;
    shape.arrowset = 0;
    shape.headerslot = UI_NOHEADER;
    // DRAW has a single entry for all columns, and this flag goes with it; separate routines per
    // column would need a longer array.
    shape.flags = UI_LISTONEDRAW;
    Control* list = MENU_createscrolllist(&shape, &table->list);
    if (ListState* state = MENU_liststate(&table->list)) UI_listsetsize(state, rows, columns);
    if (list) UI_setfocus(list);
    return list;
}

void STATS_tablesize(StatTable* table, int32_t rows, int32_t columns)
{
    ListState* state = MENU_liststate(&table->list);
    if (!state) return;
    // The size is set before the rebuild, so the cells are drawn again for the new rows and
    // columns.
    UI_listsetsize(state, atleastone(rows), atleastone(columns));
    UI_listrebuild(state);
}

int32_t STATS_tablerow(const StatTable* table)
{
    ListState* state = MENU_liststate(&table->list);
    // The cursor row counts from the top of the window: with first row 10 and cursor row 3 the
    // answer is 13. A list without state answers 0.
    return state ? state->firstrow + state->cursorrow : 0;
}

int32_t STATS_tablefirstcolumn(const StatTable* table)
{
    ListState* state = MENU_liststate(&table->list);
    return state ? state->firstcolumn : 0;
}

void STATS_tablefree(StatTable* table)
{
    MENU_freescrolllist(&table->list);
    // Clearing the list makes STATS_tablepassive and STATS_tablescroll skip their work after the
    // free.
    table->list = {};
}

void STATS_cardcreate(StatCard* card, uint16_t prim)
{
    for (uint32_t i = 0; i < FE_STATSCARDSLOTS; i++) {
        card->lines[i][0] = 0;
        // These pointers lead into the card's own line buffers, so a copied card would still show
        // the lines of the first one.
        card->texts[i] = card->lines[i];
    }
    card->strings = {FE_STATSCARDSLOTS, card->texts};
    card->prim = MENU_createprim(&card->strings, prim, MENU_TEXTDEPTH);
}

void STATS_cardset(StatCard* card, int32_t slot, const char* text)
{
    if (slot < 1 || slot > static_cast<int32_t>(FE_STATSCARDSLOTS)) return;
    // Slots count from 1 and lines from 0. Text is cut to 39 characters and its end mark, and null
    // empties the line.
    std::snprintf(card->lines[slot - 1], STATS_LINEBYTES, "%s", text ? text : "");
    if (card->prim) prmReleaseSlot(card->prim, slot);
}

void STATS_cardfree(StatCard* card)
{
    MENU_freeprim(card->prim);
    card->prim = nullptr;
}

void STATS_tablepassive(StatTable* table)
{
    // The focus is dropped only when this table holds it, so another control's focus is left
    // alone.
    if (table->list.list && UI_focus() == table->list.list) UI_dropfocus();
}

bool STATS_tablescroll(StatTable* table, int32_t event)
{
    // Any other event returns false and stays with the screen, which can then use left and right
    // itself.
    if (event != UI_UP && event != UI_DOWN && event != UI_PAGEUP && event != UI_PAGEDOWN) return false;
    if (table->list.list) UI_deliverevent(table->list.list, event);
    return true;
}

namespace {

// The screen's helmet slot lets go of the preloaded helmet it shows.
void STATS_clearhelmet()
{
    if (PrmPictureTable* slots = SCREEN_objects(); slots && FE_FOICONENTRY < slots->count)
        slots->pictures[FE_FOICONENTRY] = nullptr;
}

} // namespace

void STATS_teampicturescreate(StatTeamPictures* pictures)
{
    pictures->prim = MENU_createprim(nullptr, FE_PRIM_STATSPICTURES, MENU_TEXTDEPTH);
    // The holder's slot is the object slot before the picture's place.
    pictures->picture = FE_viewports.helmets != ARC_NONE
                            ? MENU_picturecreate(FE_viewports.helmets, -1, FE_FOPORTRAITENTRY - 1)
                            : nullptr;
}

void STATS_teampicturesshow(StatTeamPictures* pictures, int32_t team)
{
    if (team >= 0)
        MENU_setteamicon(team, FE_FOICONENTRY);
    else
        STATS_clearhelmet();
    int32_t entry = team >= 0 ? FE_teamimageindex(team, 0) : -1;
    // An empty archive entry counts as no picture, the same as a team below 0.
    if (entry >= 0 && ARC_entrysize(FE_viewports.helmets, entry) == 0) entry = -1;
    MENU_pictureset(pictures->picture, entry);
}

void STATS_teampicturesfree(StatTeamPictures* pictures)
{
    STATS_clearhelmet();
    MENU_picturefree(pictures->picture);
    pictures->picture = nullptr;
    MENU_freeprim(pictures->prim);
    pictures->prim = nullptr;
}
