// The week's game table shared by the season's game list and the fantasy
// league's week screen: ten columns of eight rows in the game list's prims,
// the title and column heading in their own slots, each cell drawn by the
// screen's own routine.
#pragma once

#include "frontend/feprims.h"
#include "frontend/list.h"
#include "frontend/toolkit.h"

#include <cstdint>

constexpr uint32_t GTABLE_TEXTBYTES = 32;
constexpr uint32_t GTABLE_CELLS = FE_GAMELISTROWS * FE_GAMELISTCOLUMNS;
constexpr uint32_t GTABLE_SLOTS = FE_GAMELISTHEADSLOT + 1;

struct GameTable {
    const char* texts[GTABLE_SLOTS] = {};
    char cells[GTABLE_CELLS][GTABLE_TEXTBYTES] = {};
    char title[GTABLE_TEXTBYTES] = {};
    char heading[GTABLE_TEXTBYTES] = {};
    MessageLines strings = {};
    ScrollList list = {};
    ListDrawRoutine draw[FE_GAMELISTCOLUMNS] = {};
};

// A cell's column from the index the list hands the draw routine.
constexpr int32_t FE_gametablecolumn(int32_t index)
{
    return (index - 1) / FE_GAMELISTROWS;
}
// Empties the table and opens its list (at least one row) with the focus,
// every column drawn by cell; the title and heading are the caller's to fill.
void FE_gametableopen(GameTable* table, ListDrawRoutine cell, int32_t rows);
// The list's row count again (at least one), redrawing every cell, the title
// and the heading.
void FE_gametablerows(GameTable* table, int32_t rows);
// The row under the cursor.
int32_t FE_gametablecursor(GameTable* table);
void FE_gametableclose(GameTable* table);
