// The list control (control type 1): a window of visible rows and columns
// over a larger grid, a cursor cell inside it, frozen leading columns, and
// cells drawn by per-column routines into the string slots of one prm object.
#pragma once

#include <cstdint>

struct Control;
struct DisplayObject;
struct ScrollBar;
struct SubPrim;
struct PrmStringTable;
struct ScrollBarSetup;

// (cursor bar, cursor row or column within the window, user word)
using ListMoveRoutine = void (*)(DisplayObject* node, int32_t cursor, intptr_t user);
// (absolute row, the cell: a text buffer of the column's width or an int32_t,
// user word, cell index); with UI_LISTONEDRAW the fourth argument is the
// absolute column instead.
using ListDrawRoutine = void (*)(int32_t row, void* cell, intptr_t user, int32_t index);
// (user word, absolute row, absolute column) -> the cell's style, or a value
// with UI_STYLEKEEP to leave the cell as it is.
using ListStyleRoutine = uint32_t (*)(intptr_t user, int32_t row, int32_t column);

constexpr uint32_t UI_STYLEKEEP = 0x10000000;

// flags
constexpr uint8_t UI_LISTDIM = 0x01;
constexpr uint8_t UI_LISTHICOLUMN = 0x02;
constexpr uint8_t UI_LISTHIROW = 0x04;
constexpr uint8_t UI_LISTMARGIN = 0x08;    // one row of margin before the window scrolls
constexpr uint8_t UI_LISTROWSCROLL = 0x10; // up and down always scroll
constexpr uint8_t UI_LISTCOLSCROLL = 0x20; // left and right always scroll
constexpr uint8_t UI_LISTONEDRAW = 0x40;   // the first draw routine draws every column
constexpr uint8_t UI_LISTMOVESOUND = 0x80;
// flags2
constexpr uint8_t UI_LISTFOCUSEVENTS = 0x01;
constexpr uint8_t UI_LISTSTYLEWITHBAR = 0x02; // cursor styles only while the cursor bar is shown
constexpr uint8_t UI_LISTBARSALWAYS = 0x04;   // bars stay active unfocused; arrows scroll a passive list

constexpr uint8_t UI_NOHEADER = 255;
constexpr uint32_t UI_LISTARROWS = 8; // sub-prims 0-7: up, down, left, right, twice
constexpr uint32_t UI_LISTBARS = 4;   // tracks on sub-prims 8, 10, 12, 14, thumbs one above
constexpr int32_t UI_LISTBARPRIM = 8;

struct ListState {
    char* cells; // every text cell of the visible text columns, column by column
    ListMoveRoutine rowroutine;
    uint16_t rows;
    uint16_t firstrow;
    uint8_t visiblerows;
    uint8_t cursorrow; // within the window
    const char* const* headers;
    ListMoveRoutine columnroutine;
    uint16_t columns;
    uint16_t firstcolumn; // offset of the scrolled columns
    uint8_t visiblecolumns;
    uint8_t cursorcolumn; // within the window
    uint8_t frozen;
    const ListDrawRoutine* draw; // by absolute column
    const uint8_t* widths;       // by visible column; 0 a value column
    const uint8_t* cellstarts;   // by visible column: the cell index (string slot) of window row 0
    uint8_t headerslot;          // UI_NOHEADER: none
    SubPrim* arrows[4];
    uint8_t flags;  // UI_LIST*
    uint8_t flags2; // UI_LISTFOCUSEVENTS, ...
    uint8_t normalstyle, dimstyle, cursorstyle;
    void* spare;
    ListStyleRoutine style;
    const PrmStringTable* strings; // the text cells by cell index (string slot, from 1)
    int32_t* values;               // the value cells by cell index
    DisplayObject* prim;           // the prm object whose slots show the cells
    DisplayObject* cursorbar;
    intptr_t user;
    Control* owner;
    ScrollBar* bars[UI_LISTBARS];
    int16_t barvalues[UI_LISTBARS]; // the values the bars are bound to
};

void UI_listinit(ListState* list, int32_t visiblerows, int32_t columns, int32_t rows);
void UI_listscrollto(ListState* list, int32_t row, int32_t column);
void UI_listsetsize(ListState* list, int32_t rows, int32_t columns);
void UI_listrebuild(ListState* list);
// One page up or down by the window less one row, the cursor to the window's
// first or last row; then as after any scroll.
void UI_listpage(ListState* list, bool down);
// The page-down step of event UI_PAGEDOWN, one per program (frontend/hw,
// frontend/sw); returns the event's result.
int32_t UI_listpagedown(ListState* list);
// After the window moved: the scroll bars, the rows rebuilt, the move sound.
void UI_listscrolled(ListState* list);
// Redraws the cursor row, then calls the row routine.
void UI_listdraw(ListState* list);
void UI_listredrawrow(ListState* list, int32_t row);
void UI_listhighlightrow(ListState* list, int32_t row, int32_t style);
void UI_setlistcursorstyle(Control* control, int32_t style);
void UI_listcursor(const ListState* list, int32_t* windowrow, int32_t* row, int32_t* column);
void UI_listsynccolumns(Control* source, Control* target);
// The absolute row whose cells are being drawn: UI_listdrawrow (scene/anim.h)
// answers the word the drawing stores.

// A slider on row n of a menu: track n + 81, thumb n + 101, the row's arrows
// n + 41 and n + 61 step the bound value.
ScrollBar* UI_listscrollbarcreate(Control* menu, int32_t row, const ScrollBarSetup* desc);
int32_t UI_listscrollbarupdate(ScrollBar* bar);
void UI_listscrollbardestroy(ScrollBar* bar);

// Checks that the window and the cursor lie inside the rows (reports a breach).
bool UI_listconsistent(const ListState* list);
