// The tournament's screens: TOURNEYnames, TOURNEYteams, TOURNAMENTmenu and
// TOURNEYtree in its 8- and 16-entry forms, the start and continuation of a
// tournament, and the bracket cursor the tree moves.
#pragma once

#include <cstdint>

struct ScreenDescriptor;

// The bracket's halves: a slot on the left, on the right, or the final.
constexpr int32_t TOUR_LEFTHALF = 0, TOUR_RIGHTHALF = 1, TOUR_CENTRE = 2;
int32_t TOUR_treehalf(uint32_t count, uint32_t slot);
// The slot across the bracket in the same round, or -1 (the final's).
int32_t TOUR_treepartner(uint32_t count, uint32_t slot);
// The slot the cursor goes to from slot on a direction event (UI_UP,
// UI_DOWN, UI_LEFT, UI_RIGHT); the slot itself when it cannot move.  Up and
// down stay in the current round; left goes only from the right half and
// right only from the left.
uint32_t TOUR_treemove(uint32_t slot, int32_t event);

// ---- the screens ------------------------------------------------------------------------

extern const ScreenDescriptor FE_tourneynamesscreen;
extern const ScreenDescriptor FE_tourneyteamsscreen;
extern const ScreenDescriptor FE_tournamentmenuscreen;
extern const ScreenDescriptor FE_tourneytree8screen;
extern const ScreenDescriptor FE_tourneytree16screen;

// A new tournament: the erase question, the entry count, then TOURNEYnames.
void TOUR_start();
// The running tournament again, on the screen its set-up flags give.
void TOUR_continue();
const ScreenDescriptor* TOUR_resumescreen();
// TOUR_continue with a tournament active, else TOUR_start.
void TOUR_launch();
// "ARE ALL XXXXS" / "ENTERED CORRECTLY?": 1 for YES.
int32_t TOUR_confirmentries(const char* word);
// ESC on the set-up screens and the menu: the statistics are released and
// the roster edits written back.
void TOUR_leavescreens();
// TOURNEYtree's form for the entry count.
const ScreenDescriptor* TOUR_treescreen();
// The tree's selected game and a place's text (0, 1 the names, 2, 3 the scores).
uint32_t TOUR_treeselected();
const char* TOUR_treetext(uint32_t slot, uint32_t k);
