// The week's game table of the game list and the fantasy week screen.
#include "frontend/gametable.h"
#include "frontend/controls.h"
#include "graphics/prm.h"

namespace {

// Keeps one scrolling table of fixed-size text buffers, all inside the caller's GameTable. Opening
// points the string slots at the buffers and builds the list over them; the caller then fills the
// title and heading, while the cell routine it gave draws each column. Changing the row count
// redraws what is shown, and closing frees the list but leaves the texts. The slots hold addresses
// inside the struct, so a copied table would still show the first one's buffers.
constexpr uint8_t ROWS = FE_GAMELISTROWS;
constexpr uint8_t COLUMNS = FE_GAMELISTCOLUMNS;
constexpr uint8_t WIDTHS[COLUMNS] = {GTABLE_TEXTBYTES, GTABLE_TEXTBYTES, GTABLE_TEXTBYTES, GTABLE_TEXTBYTES,
                                     GTABLE_TEXTBYTES, GTABLE_TEXTBYTES, GTABLE_TEXTBYTES, GTABLE_TEXTBYTES,
                                     GTABLE_TEXTBYTES, GTABLE_TEXTBYTES};
// Column c's cells start at slot 1 + c * ROWS, after the list's own slot 0.
constexpr uint8_t STARTS[COLUMNS] = {1,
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

uint16_t atleastone(int32_t rows)
{
    // A week without games still gets one row: 0 or a negative count gives 1, and 12 stays 12.
    return static_cast<uint16_t>(rows > 0 ? rows : 1);
}

} // namespace

void FE_gametableopen(GameTable* table, ListDrawRoutine cell, int32_t rows)
{
    table->list = {};
    table->strings = {GTABLE_SLOTS, table->texts};
    for (uint32_t i = 0; i < GTABLE_SLOTS; i++)
        table->texts[i] = "";
    for (uint32_t i = 0; i < GTABLE_CELLS; i++) {
        table->cells[i][0] = 0;
        // Cells follow slot 0 column by column: column 2, row 3 is slot 1 + 16 + 3 = 20, kept in
        // cells[19], and FE_gametablecolumn(20) gives 19 / 8 = 2.
        table->texts[1 + i] = table->cells[i];
    }
    table->texts[FE_GAMELISTTITLESLOT] = table->title;
    table->texts[FE_GAMELISTHEADSLOT] = table->heading;
    for (ListDrawRoutine& draw : table->draw)
        draw = cell;
    ScrollListSpec layout = {};
    layout.cells = &table->strings;
    layout.textprim = FE_PRIM_GAMELIST;
    layout.cursorbarprim = FE_PRIM_GAMELISTBAR;
    layout.visiblerows = ROWS;
    layout.rows = atleastone(rows);
    layout.columns = COLUMNS;
    layout.widths = WIDTHS;
    layout.cellstarts = STARTS;
    layout.draw = table->draw;
    layout.rowroutine = rowmoved;
    layout.cursorstyle = 1;
    layout.arrowset = 0;
    layout.headerslot = UI_NOHEADER;
    Control* list = MENU_createscrolllist(&layout, &table->list);
    if (list) UI_setfocus(list);
}

void FE_gametablerows(GameTable* table, int32_t rows)
{
    MENU_setlistrows(&table->list, atleastone(rows), COLUMNS);
    // The title and heading may have changed with the rows: drawn again.
    if (DisplayObject* text = table->list.text) {
        prmReleaseSlot(text, FE_GAMELISTTITLESLOT);
        prmReleaseSlot(text, FE_GAMELISTHEADSLOT);
    }
}

int32_t FE_gametablecursor(GameTable* table)
{
    ListState* state = MENU_liststate(&table->list);
    // A firstrow of 5 and a cursorrow of 2 give row 7; a list without state answers 0, the same as
    // its first row.
    return state ? state->firstrow + state->cursorrow : 0;
}

void FE_gametableclose(GameTable* table)
{
    MENU_freescrolllist(&table->list);
    table->list = {};
}
