// The play editor's slot screen ("SAVEplay", "EDIToffense play",
// "EDITdefense play"): the grid of the 24 saved-play slots of a side, its
// cursor and view, the places' labels, the play's name entry, and saving
// into or loading from the slot under the cursor.
#pragma once

#include "frontend/records/screen.h"

#include <cstdint>

constexpr int32_t SLOT_SAVE = 0, SLOT_EDIT = 1;
constexpr int32_t SLOT_PLACES = 6, SLOT_COLUMNS = 3;
constexpr int32_t SLOT_NAMELETTERS = 9;

struct SlotGrid {
    int32_t mode;     // SLOT_SAVE or SLOT_EDIT
    int32_t side;     // the profile's side: 0 offence, 1 defence
    int32_t list[24]; // the profile slot of each list index, -1 none
    int32_t last;     // the last list index (-1 with no play in edit mode)
    int32_t cursor;   // a list index
    int32_t top;      // the view's top row
};

// The grid of a side as the screen opens on it.
void SLOT_open(SlotGrid* grid, int32_t mode, int32_t side);
// A cursor key (UI_UP, UI_DOWN, UI_LEFT, UI_RIGHT): the cursor moved and the
// view following it.
void SLOT_move(SlotGrid* grid, int32_t event);
// The pointer: a click on visible place 0-5 within the list moves the
// cursor there (true); the grid's arrows scroll the view a row up (-1) or
// down (1), the cursor keeping its visible place when that place is within
// the list; the scroll bar sets the top row, the cursor moving as many
// rows, not past the last list index.
bool SLOT_pick(SlotGrid* grid, int32_t place);
void SLOT_scroll(SlotGrid* grid, int32_t rows);
void SLOT_settop(SlotGrid* grid, int32_t top);
// The last top row of the view.
int32_t SLOT_lasttop(const SlotGrid* grid);
// The marquee's colour: white while the options have the focus; on the
// grid red over a place without a play, purple over one with a play.
constexpr int32_t SLOT_WHITE = 0, SLOT_RED = 1, SLOT_PURPLE = 2;
int32_t SLOT_marquee(const SlotGrid* grid, bool gridfocus);
// The label of visible place 0-5.
void SLOT_label(const SlotGrid* grid, int32_t place, char* out, uint32_t size);
// The name entry: a default name becomes a blank as it starts; a letter is
// taken only from the alphabet and only up to the ninth; the end drops
// trailing blanks.
void SLOT_startname(char* name);
bool SLOT_typeletter(char* name, char letter);
void SLOT_endname(char* name);
// Saves the edited play into the cursor's slot (asking first over a used
// one): true when saved.
bool SLOT_save(const SlotGrid* grid);
// Loads the play under the cursor into the editor and the team records.
void SLOT_load(const SlotGrid* grid);
// The play visible place 0-5 shows as a diagram: in save mode the edited
// play at the cursor, else a used slot's 38 bytes; null for none.
const uint8_t* SLOT_placeplay(const SlotGrid* grid, int32_t place);
// A saved play's diagram painted into a SLOT_DIAGRAMBYTES 4-bit buffer (its
// summary built, and for a pass play its receivers matched) on the layout
// of its formation in the side's book.
constexpr int32_t SLOT_DIAGRAMWIDTH = 128, SLOT_DIAGRAMHEIGHT = 80;
constexpr uint32_t SLOT_DIAGRAMBYTES = SLOT_DIAGRAMWIDTH * SLOT_DIAGRAMHEIGHT / 2;
void SLOT_paintplay(const uint8_t* play, int32_t side, uint8_t* painting);
// The places of the open slot screen that show a diagram, a bit each.
uint32_t SLOT_shownplaces();
// The diagram the running slot screen paints for one of its places (all
// zero when the place shows none).
void SLOT_paintshown(int32_t place, uint8_t* painting);
// The slot screen of a mode for a side (offence 1).
ScreenDescriptor* SLOT_screen(int32_t mode, int32_t offence);
