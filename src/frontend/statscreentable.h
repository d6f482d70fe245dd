// The statistics screens' shared widgets: a table of text cells over the
// front end's statistics list prim, whose cells one routine formats by row
// and column, and a card of text lines beside it.
#pragma once

#include "frontend/feprims.h"
#include "frontend/toolkit.h"
#include "graphics/prm.h"

#include <cstddef>
#include <cstdint>

constexpr size_t STATS_CELLBYTES = 32;

// (absolute row, absolute column, the cell's text buffer, its size)
using StatCellRoutine = void (*)(int32_t row, int32_t column, char* out, size_t size);

struct StatTable {
    ScrollList list; // first: the list's hook names the table through it
    StatCellRoutine cell;
    const char* texts[FE_STATSTABLESLOTS];
    MessageLines strings;
};

// A table of rows x columns with its first `frozen` columns kept in place
// while the others scroll; it takes the focus.  Rows and columns below 1
// count as 1.  Its cursor bar follows the cursor row; a table that only
// scrolls is made without one.  A table of the same slots and bar laid out
// otherwise names its own text prim.
Control* STATS_tablecreate(StatTable* table, StatCellRoutine cell, int32_t rows, int32_t columns, int32_t frozen,
                           bool cursorbar = true, uint16_t textprim = FE_PRIM_STATSTABLE);
// New rows and columns (the window and the cursor kept inside them), every
// cell drawn again.
void STATS_tablesize(StatTable* table, int32_t rows, int32_t columns);
// The cursor's absolute row and the first scrolled column shown.
int32_t STATS_tablerow(const StatTable* table);
int32_t STATS_tablefirstcolumn(const StatTable* table);
void STATS_tablefree(StatTable* table);
// For screens whose left and right change what the table shows: the table
// gives up the focus, and the screen hands it the up, down and page events
// here (true when the event was one of them).
void STATS_tablepassive(StatTable* table);
bool STATS_tablescroll(StatTable* table, int32_t event);

constexpr size_t STATS_LINEBYTES = 40;

struct StatCard {
    DisplayObject* prim;
    const char* texts[FE_STATSCARDSLOTS];
    char lines[FE_STATSCARDSLOTS][STATS_LINEBYTES];
    MessageLines strings;
};

// A card laid out otherwise names its own prim.
void STATS_cardcreate(StatCard* card, uint16_t prim = FE_PRIM_STATSCARD);
// Slot 1 onwards (FE_STATSCARD*); past the card nothing happens.
void STATS_cardset(StatCard* card, int32_t slot, const char* text);
void STATS_cardfree(StatCard* card);

// A team's picture and helmet beside the card, in the places PLAYERstats
// gives the cursor player's portrait and team icon; a team without a picture
// in the helmets' archive shows none.
struct StatTeamPictures {
    DisplayObject* prim;
    PictureHolder* picture;
};

void STATS_teampicturescreate(StatTeamPictures* pictures);
// The team's (a roster team; below 0 none); called again each frame until
// the picture has landed.
void STATS_teampicturesshow(StatTeamPictures* pictures, int32_t team);
void STATS_teampicturesfree(StatTeamPictures* pictures);
