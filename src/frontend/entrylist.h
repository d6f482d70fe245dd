// The numbered list of the tournament's and the fantasy draft's set-up
// screens: three columns (number, name, and the screen's own third) of 8 or
// 16 rows in the tournament list's prims, each cell drawn by the screen's own
// routine, and the name editor that edits a row's name in place.
#pragma once

#include "frontend/list.h"
#include "frontend/textentry.h"
#include "frontend/toolkit.h"

#include <cstdint>

constexpr uint32_t ELIST_ROWS = 16;
constexpr uint32_t ELIST_COLUMNS = 3;
constexpr uint32_t ELIST_CELLS = ELIST_ROWS * ELIST_COLUMNS;
constexpr uint32_t ELIST_TEXTBYTES = 40;
constexpr uint32_t ELIST_NAMEBYTES = 16; // the longest name field edited

struct EntryList {
    const char* texts[ELIST_CELLS + 1] = {};
    char cells[ELIST_CELLS][ELIST_TEXTBYTES] = {};
    MessageLines strings = {};
    ScrollList list = {};
    ListDrawRoutine draw[ELIST_COLUMNS] = {};
    uint8_t starts[ELIST_COLUMNS] = {};
    uint32_t count = 0;   // the rows in use
    uint32_t visible = 0; // 8, or 16 for more than 8 rows
    // The name editor while it runs.
    TextEntry desc = {};
    Control* entry = nullptr;
    char name[ELIST_NAMEBYTES + 1] = {};
    uint32_t editing = 0;
};

// Opens the list of count rows (at most ELIST_ROWS) with the focus, the
// cursor on initialrow, every column drawn by cell.
void FE_entrylistopen(EntryList* list, ListDrawRoutine cell, uint32_t count, uint8_t initialrow);
// A cell's column from the index the list hands the draw routine.
int32_t FE_entrylistcolumn(const EntryList* list, int32_t index);
// Every cell drawn again.
void FE_entrylistredraw(EntryList* list);
// The row under the cursor.
int32_t FE_entrylistcursor(EntryList* list);
// The editor (when it runs) and the list removed.
void FE_entrylistclose(EntryList* list);

// Edits the name field (chars characters) of the row in its cell; a name
// equal to blank starts the editor empty.
void FE_entrylistedit(EntryList* list, uint32_t row, const uint8_t* field, uint32_t chars, const char* blank);
// Ends the editor: with keep, the edited name into the field (bytes long,
// zero-filled); the list gets the focus back.
void FE_entrylistendedit(EntryList* list, uint8_t* field, uint32_t bytes, bool keep);
