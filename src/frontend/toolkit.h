// The menu toolkit the screens are built from: option lists (a menu with its
// text prim and cursor bar), scroll lists (a list with its own state, text
// prim, cursor bar and arrows), the event filters of a screen's run routine,
// picture holders that load archive pictures in the background, team icons,
// text entries on a prim and a few prim helpers.  What it creates lives in
// the screen manager's screen layer and object slots.
#pragma once

#include "frontend/list.h"
#include "frontend/menuctl.h"
#include "frontend/screen.h"
#include "frontend/textentry.h"
#include "graphics/picture.h"
#include "platform/archive.h"

#include <cstdint>

struct Control;
struct DisplayObject;

constexpr int16_t MENU_TEXTDEPTH = 7;
constexpr int16_t MENU_BARDEPTH = 6;
constexpr int32_t MENU_SLIDEBEYOND = 10; // slide-ins start this far beyond the origin
constexpr uint8_t MENU_SLIDESPEED = 10;
constexpr uint32_t MENU_SHAREDSLOTS = 33; // the front end's shared screen pictures
constexpr uint32_t MENU_NOBARSLOT = 14;   // the shared picture hidden for items of flag 0x10
constexpr int32_t MENU_ROWOFFSET = 28;    // a cursor bar sits this far above its row's string

// Slide kinds of the widgets.
constexpr uint8_t MENU_SLIDENONE = 0;
constexpr uint8_t MENU_SLIDEX = 1;
constexpr uint8_t MENU_SLIDEY = 2;

// ---- prims and objects ----------------------------------------------------------------

void MENU_settextorigin(int32_t x, int32_t y);
int32_t MENU_textoriginx();
int32_t MENU_textoriginy();
// A prm object of the prim in the screen layer with the strings as its table.
DisplayObject* MENU_createprim(MessageLines* strings, uint16_t prim, int16_t depth);
// Moves the object from the screen layer into the parking layer.
void MENU_freeprim(DisplayObject* object);
// Slides the object in (in = 1: from the origin + 10 to 0) or out (to the
// origin + 10) along x (kind 1) or y (kind 2); other kinds do not move it.
void MENU_highlightmove(DisplayObject* object, int32_t kind, int32_t in);
SlideEntry* MENU_animnode(DisplayObject* object, int16_t target, uint8_t kind, uint8_t extra);
// table[0] := count, table[1..count] := 0.
void MENU_initslots(intptr_t* table, int32_t count);
// Fills the empty entries of the screen's first n object slots from the
// front end's shared screen pictures.
void MENU_fillslots(int32_t n);
// The team's helmet into entry `entry` of the object-slot table, shown.
void MENU_setteamicon(int32_t team, int32_t entry);
// The object's y := the y of the prim's string slot less 28 and the
// vertical centring.
void MENU_placenode(DisplayObject* object, int32_t slot, DisplayObject* prim);

// ---- option lists ------------------------------------------------------------------------

struct OptionList {
    Control* menu;
    Control* second; // removed with the list, or null
    DisplayObject* text;
    int32_t word;
    DisplayObject* cursorbar;
    int32_t word2;
    uint8_t slide;
};

struct OptionListSpec {
    OptionList* widget;
    MenuSpec* menuspec; // its prim field receives the text prim
    MessageLines* strings;
    uint16_t textprim;
    uint16_t cursorbarprim;
    int16_t popupprims[2]; // frame prims of the popups: kind-0x80 items, other choice items
    uint8_t slide;         // MENU_SLIDE*
};

Control* MENU_createoptionlist(const OptionListSpec* desc);
void MENU_freeoptionlist(OptionList* widget);
// The cursor bar's look: sub-prim 3 for items of flag 0x08, 2 for choice
// items (kind 0x40), else 1.
void MENU_optionitemdraw(MenuState* menu, MenuItem* item, int32_t row, DisplayObject* cursorbar);
void MENU_cursorbaroff(OptionList* widget);

// ---- scroll lists ---------------------------------------------------------------------------

struct ScrollList;

// The list's user word, handed to its row and draw routines.
struct ScrollListHook {
    void* work; // the screen's work area
    ScrollList* widget;
};

struct ScrollList {
    Control* list;
    DisplayObject* text;
    DisplayObject* cursorbar; // null without a row routine
    int32_t firstslot;        // the cell start of column 0
    ScrollListHook* hook;
    uint8_t slide;
};

struct ScrollListSpec {
    MessageLines* cells;
    uint16_t textprim;
    uint16_t cursorbarprim;
    uint8_t slide;
    uint8_t visiblerows;
    uint16_t rows;
    uint8_t columns;
    uint16_t columncount; // the column setup, with columnsetup 1
    uint16_t firstcolumn;
    uint8_t cursorcolumn;
    uint8_t frozen;
    const uint8_t* widths;
    const uint8_t* cellstarts;
    const ListDrawRoutine* draw;
    ListMoveRoutine rowroutine; // null: no cursor bar
    uint8_t initialrow;
    uint8_t cursorstyle;
    uint8_t arrowset; // 0 sub-prims 0-3, 1 sub-prims 4-7, else none
    uint8_t headerslot;
    const char* const* headers;
    uint8_t columnsetup;
    uint16_t flags; // low byte the list's flags, high byte | 0x03 its flags2
};

Control* MENU_createscrolllist(const ScrollListSpec* desc, ScrollList* widget);
void MENU_setlistrows(ScrollList* widget, int32_t rows, int32_t columns);
void MENU_listcursoroff(ScrollList* widget);
void MENU_freescrolllist(ScrollList* widget);
void MENU_listshowcolumn(ScrollList* widget, int32_t column);
ListState* MENU_liststate(const ScrollList* widget);
// A row routine for scroll lists whose cursor bar marks the cursor row: the
// bar goes to the row's first string (MENU_placenode).
void MENU_listbarrow(DisplayObject* bar, int32_t cursorrow, intptr_t user);

// ---- event filters ----------------------------------------------------------------------------

// From a screen's run routine with the frame's code: 13-15 and 20 show and
// hide the cursor bars; 16-19 answer code - 13.
int32_t MENU_optionlistevent(OptionList* widget, int32_t code);
int32_t MENU_scrolllistevent(ScrollList* widget, int32_t code);
int32_t MENU_optionscrollevent(OptionList* options, ScrollList* list, int32_t code);
int32_t MENU_twoscrollevent(ScrollList* first, ScrollList* second, int32_t code);
int32_t MENU_optiontwoscrollevent(OptionList* options, ScrollList* first, ScrollList* second, int32_t code);
int32_t MENU_optionscrolloptionevent(OptionList* options, ScrollList* list, OptionList* second, int32_t code);

// ---- picture holders ----------------------------------------------------------------------------

struct PictureHolder {
    int32_t entry; // -1 none
    ArchiveHandle archive;
    PictureCreate create;
    int32_t slot; // object slot (SCREEN_addobject's n)
    uint8_t loaded;
    uint8_t requested;
};

// Null when the entry given lies outside the archive.
PictureHolder* MENU_picturecreate(ArchiveHandle archive, int32_t entry, int32_t slot);
// 1 when this call made the picture object; screens call it every frame.
int32_t MENU_pictureset(PictureHolder* holder, int32_t entry);
void MENU_picturefree(PictureHolder* holder);

// ---- text entries on a prim ---------------------------------------------------------------------

// Places the entry's cursor at the prim's string slot, creates the entry on
// the text and gives it the focus.
Control* MENU_createtextentry(TextEntry* desc, int32_t slot, char* text, int32_t length);
