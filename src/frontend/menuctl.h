// The menu control (control type 0): a vertical menu of items, each a label
// and optionally a set of choices that left and right cycle through, drawn
// through a list control it creates as its child.
#pragma once

#include "frontend/list.h"

#include <cstdint>

struct DisplayLayer;
struct Pool;
struct Task;

using ChoiceRoutine = void (*)(int32_t code);
struct MenuItem;
using MenuAction = void (*)(MenuItem* item);
// A free popup entry's routine: called with 28 once the popup has closed.
using PopupRoutine = int32_t (*)(int32_t code);

// An entry's value is only ever read as a plain value; each routine an entry
// can carry is a field of its own, so that a number (a file kind, a setting)
// is never called.
struct ChoiceEntry {
    const char* text;                // one text, or two zero-terminated texts one after the other
    intptr_t value;                  // a plain value of the screen's
    ChoiceRoutine routine = nullptr; // select and a changed choice call it
    MenuAction action = nullptr;     // the entry of a popup opened from a list: run when it is chosen
    PopupRoutine closed = nullptr;   // the entry of the free popup: run once the popup has closed
};

struct ChoiceSet {
    uint8_t count;
    uint8_t current;
    ChoiceEntry* entries;
};

struct MenuItem {
    const char* label;
    uint8_t kind;  // UI_ITEM*
    uint8_t flags; // UI_ITEMFLAG*
    ChoiceSet* choices;
    MenuAction action;
};

// Item kinds.
constexpr uint8_t UI_ITEMCHOICE = 0x01;
constexpr uint8_t UI_ITEMCHOICELABEL = 0x02; // the label column shows the choice
constexpr uint8_t UI_ITEMCALL = 0x04;        // a changed choice's value is called
constexpr uint8_t UI_ITEMEVENT = 0x08;       // left and right give 25
constexpr uint8_t UI_ITEMSOUND = 0x10;
constexpr uint8_t UI_ITEMJOINED = 0x20; // the choice text's two parts are shown joined
constexpr uint8_t UI_ITEMCOLOURED = 0x40;
constexpr uint8_t UI_ITEMPOPUP = 0x80;
// Item flags.
constexpr uint8_t UI_ITEMNOCALL = 0x01;
constexpr uint8_t UI_ITEMSKIP = 0x02; // skipped by the cursor while disabled
constexpr uint8_t UI_ITEMARROWS = 0x04;
constexpr uint8_t UI_ITEMNOARROWS = 0x20;

struct MenuSpec {
    uint8_t flags; // UI_MENU*
    uint8_t unused1;
    DisplayObject* prim;
    uint8_t unused2;
    uint8_t firstslot;
    uint8_t secondslot;
    uint8_t visiblerows;
    uint8_t count;
    MenuItem* items;
    MenuItem* selected;
};

constexpr uint8_t UI_MENUREMEMBER = 0x01;
constexpr uint8_t UI_MENUTWOCOLUMNS = 0x02;
constexpr uint8_t UI_MENUSOUNDS = 0x08;
constexpr uint8_t UI_MENULOWER = 0x10;
constexpr uint8_t UI_MENUKEEPHOTSPOTS = 0x80;

// The module menu flags.
constexpr uint32_t UI_MENUOWNLAYER = 0x01;
constexpr uint32_t UI_MENUWRAP = 0x02;
constexpr uint32_t UI_MENUPLAINNONE = 0x04;
constexpr uint32_t UI_MENUJOIN = 0x10;

constexpr uint32_t UI_CELLTEXT = 64; // bytes of a menu cell
constexpr int32_t UI_ROWARROWLEFT = 41;
constexpr int32_t UI_ROWARROWRIGHT = 61;
constexpr int32_t UI_ROWTRACK = 81;
constexpr int32_t UI_ROWTHUMB = 101;

struct ItemNode {
    ItemNode* previous;
    ItemNode* next;
    uint8_t enabled;
    MenuItem* item;
    uint8_t row;
};

struct MenuState;
using MenuDrawRoutine = void (*)(MenuState* menu, MenuItem* item, int32_t row, DisplayObject* node);

struct MenuState {
    Pool* pool;
    MenuSpec* menuspec;
    ItemNode* first;
    ItemNode* cursor;
    ItemNode* saved;
    uint8_t capacity, count;
    MenuDrawRoutine drawroutine;
    ListState list;
    Control* listcontrol;
    uint8_t columnstarts[2];
    uint8_t widths[2];
    uint8_t flags; // bit 0: the placement task runs
    uint8_t rownodecount;
    DisplayObject** rownodes;
    DisplayLayer* rownodelayer;
    Task* placetask;
    int16_t rownodeoffset;
    int16_t popupx;       // the popup frame prim of kind-0x80 items, -1 none
    int16_t choicepopupx; // the popup frame prim of other choice items, -1 none
    Control* control;
    struct RowSlider* sliders; // the row sliders' records
};

void UI_setmenuflags(uint32_t flags);
uint32_t UI_menuflags();

MenuItem* UI_menucurrentitem(Control* menu);
int32_t UI_menucursorrow(Control* menu);
int32_t UI_menulistcursorrow(Control* menu);
MenuItem* UI_menuitematrow(Control* menu, int32_t row);
void UI_menuenableitem(Control* menu, MenuItem* item, int32_t enabled);
int32_t UI_menuitemenabled(Control* menu, MenuItem* item);
void UI_menudrawitem(Control* menu, MenuItem* item, int32_t style);
void UI_menuredrawitem(Control* menu, MenuItem* item);
void UI_menusetcursor(Control* menu, MenuItem* item);
int32_t UI_itemchoice(const MenuItem* item);
ChoiceEntry* UI_itemchoiceentry(const MenuItem* item);
void UI_menusetchoice(Control* menu, int32_t row, int32_t index);
DisplayObject* UI_menucursornode(Control* menu);
void UI_menusetpopuppos(Control* menu, int32_t popupx, int32_t choicepopupx);
void UI_menusetdrawroutine(Control* menu, MenuDrawRoutine routine, DisplayObject* node, int32_t redraw);
void UI_menumakerownodes(Control* menu, DisplayLayer* layer, uint16_t prim, int32_t count, int32_t rowstep);
void UI_menuplacerownodes(Control* menu, int32_t offset);
// The cursor goes to the item under the list's cursor row (after a scroll bar
// moved the list).
void UI_menufollowlist(Control* menu);

// The layout position (the 640 x 480 screen, without the centring of a
// larger display) of a prm object's drawn string slot: y << 16 | x in *out;
// false while the slot has no text picture.
bool UI_slotposition(DisplayObject* prim, int32_t slot, int32_t* out);

// The text a choice entry shows in a menu of these MenuSpec flags and this item
// kind (joined parts, lower case), into out of size bytes.
void UI_choicetext(const ChoiceEntry* entry, uint8_t kind, uint8_t specflags, char* out, uint32_t size);
