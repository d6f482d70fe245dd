// The set-up screens' numbered list and its name editor.
#include "frontend/entrylist.h"
#include "frontend/controls.h"
#include "frontend/feprims.h"

#include <cstdio>
#include <cstring>

namespace {

static_assert(ELIST_COLUMNS == FE_TOURLISTCOLUMNS);
constexpr uint8_t WIDTHS[ELIST_COLUMNS] = {ELIST_TEXTBYTES, ELIST_TEXTBYTES, ELIST_TEXTBYTES};
constexpr char NAMEALPHABET[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Nothing has to follow the cursor; FE_entrylistcursor reads its row when asked.
void rowmoved(DisplayObject*, int32_t, intptr_t) {}

} // namespace

// The text table points into the list's own cells, so the EntryList must stay at the same address
// while it is open.
void FE_entrylistopen(EntryList* list, ListDrawRoutine cell, uint32_t count, uint8_t initialrow)
{
    list->count = count < ELIST_ROWS ? count : ELIST_ROWS;
    // A count of 8 gives 8 visible rows and 9 gives 16; the prim chosen below and the column
    // starts depend on this number.
    list->visible = list->count > ELIST_ROWS / 2 ? ELIST_ROWS : ELIST_ROWS / 2;
    list->list = {};
    list->strings = {ELIST_CELLS + 1, list->texts};
    list->texts[0] = "";
    for (uint32_t i = 0; i < ELIST_CELLS; i++) {
        list->cells[i][0] = 0;
        list->texts[1 + i] = list->cells[i];
    }
    // Column c's cells start at slot 1 + c * the visible rows.
    for (uint32_t c = 0; c < ELIST_COLUMNS; c++) {
        // With 8 visible rows the columns start at slots 1, 9 and 17, with 16 at 1, 17 and 33.
        // Slot 0 is the empty string.
        list->starts[c] = static_cast<uint8_t>(1 + list->visible * c);
        list->draw[c] = cell;
    }
    ScrollListSpec layout = {};
    layout.cells = &list->strings;
    layout.textprim = list->visible == ELIST_ROWS ? FE_PRIM_TOURLIST16 : FE_PRIM_TOURLIST8;
    layout.cursorbarprim = FE_PRIM_TOURLISTBAR;
    layout.visiblerows = static_cast<uint8_t>(list->visible);
    layout.rows = static_cast<uint16_t>(list->count);
    layout.columns = ELIST_COLUMNS;
    layout.widths = WIDTHS;
    layout.cellstarts = list->starts;
    layout.draw = list->draw;
    layout.rowroutine = rowmoved;
    layout.initialrow = initialrow;
    layout.cursorstyle = 1;
    layout.headerslot = UI_NOHEADER;
    Control* control = MENU_createscrolllist(&layout, &list->list);
    if (control) UI_setfocus(control);
}

// Reverses the slot layout: with 8 visible rows, index 12 gives 11 / 8 = 1, the name column. A
// list not yet opened gives 0 instead of dividing by zero.
int32_t FE_entrylistcolumn(const EntryList* list, int32_t index)
{
    return list->visible ? (index - 1) / static_cast<int32_t>(list->visible) : 0;
}

void FE_entrylistredraw(EntryList* list)
{
    MENU_setlistrows(&list->list, static_cast<int32_t>(list->count), ELIST_COLUMNS);
}

// The cursor row counts from the top of the window, so the first row shown is added: 3 and 2 give
// row 5.
int32_t FE_entrylistcursor(EntryList* list)
{
    ListState* state = MENU_liststate(&list->list);
    return state ? state->firstrow + state->cursorrow : 0;
}

// The editor works on the list's text control, so it goes before the list.
void FE_entrylistclose(EntryList* list)
{
    if (list->entry && UI_present(list->entry)) UI_removecontrol(list->entry);
    list->entry = nullptr;
    MENU_freescrolllist(&list->list);
    list->list = {};
}

void FE_entrylistedit(EntryList* list, uint32_t row, const uint8_t* field, uint32_t chars, const char* blank)
{
    if (row >= list->count || !list->list.text) return;
    // Leaves room for the terminator in name; the precision in the copy below also lets the field
    // come without one.
    if (chars > ELIST_NAMEBYTES) chars = ELIST_NAMEBYTES;
    list->editing = row;
    std::snprintf(list->name, sizeof list->name, "%.*s", static_cast<int>(chars), reinterpret_cast<const char*>(field));
    if (blank && std::strcmp(list->name, blank) == 0) std::snprintf(list->name, sizeof list->name, " ");
    ListState* state = MENU_liststate(&list->list);
    // The cell comes from the cursor's place on screen, not from row, so row should be the one
    // under the cursor. With 8 visible rows and the cursor on 2, the slot is 11.
    uint32_t shown = state ? state->cursorrow : 0;
    list->desc = {};
    list->desc.prim = list->list.text;
    list->desc.alphabet = NAMEALPHABET;
    list->desc.flags = UI_TEXTOWNSLOT;
    // The name column's cell of the row on screen.
    list->entry = MENU_createtextentry(&list->desc, static_cast<int32_t>(1 + list->visible + shown), list->name, chars);
}

void FE_entrylistendedit(EntryList* list, uint8_t* field, uint32_t bytes, bool keep)
{
    if (list->entry && UI_present(list->entry)) UI_removecontrol(list->entry);
    list->entry = nullptr;
    if (keep && bytes > 0) {
        // At most bytes - 1 characters are copied over the zeros, so the field always ends in a
        // zero byte. The redraw comes after this, so the cells are drawn from the new name.
        std::memset(field, 0, bytes);
        std::memcpy(field, list->name, strnlen(list->name, bytes - 1));
    }
    if (list->list.list) UI_setfocus(list->list.list);
    FE_entrylistredraw(list);
}
