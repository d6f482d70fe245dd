// The front office's list screens (TRADEplayer, SIGNplayer, RELEASEplayer,
// REORDERroster): a list of players beside the card, with the keys they
// share.  Each screen gives its rows, its card and what ENTER and the
// cancelling keys do.
#pragma once

#include "frontend/statscreentable.h"

#include <cstddef>
#include <cstdint>

struct FoList {
    StatTable table;
    StatCard card;
    int32_t columns;                   // FO_COLUMNS, or FO_FROZEN where no ratings show
    int32_t (*rows)();                 // the players listed
    void (*refresh)();                 // the card for the highlighted row
    void (*choose)(uint32_t row);      // ENTER on a row
    void (*teamchange)(int32_t event); // LEFT/RIGHT SHIFT; null: FO_stepteam
    bool (*cancel)();                  // SPACEBAR, ESC: true when a selection was cancelled; null: none
    DisplayObject* arrows = nullptr;   // the team-change arrows the pointer clicks
};

// FO_team's players loaded into side 0, the card, the team-change arrows
// (their clicks go to TRADE_arrowclick) and the table made, the card filled.
void FO_listopen(FoList* list, StatCellRoutine cell);
void FO_listclose(FoList* list);
// The rows counted again and the card refilled.
void FO_listrebuild(FoList* list);
// The keys: the team change, ENTER, SPACEBAR and ESC (back to the menu
// unless a selection was cancelled), and the list's own scrolling.
int32_t FO_listevent(FoList* list, int32_t event);
// The team's icon and the portrait of the player of that record (its bytes
// 44-45, high byte first; null or an id with no entry shows none) beside
// the card.
void FO_listpictures(uint16_t team, const uint8_t* record);
// The record of the player in that slot of the side's team, null for an
// empty slot.
const uint8_t* FO_siderecord(int32_t side, uint32_t slot);
// The column titles over the card, following the table's scrolled columns.
void FO_listtitles(FoList* list);
// A column of the player in that slot of the side's team (empty for an
// empty slot).
void FO_sidecell(int32_t side, uint32_t slot, int32_t column, char* out, size_t size);
