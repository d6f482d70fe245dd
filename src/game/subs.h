// The substitution screens and what they change: a side's AUTO or MANUAL
// substitutions, the depth of one position swapped in every formation, the
// player of one slot of one formation replaced, everything reset, and the
// formation groups of a side's playbook listed for the formation screens.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t SUBS_ROSTER = 55;
constexpr int32_t SUBS_GROUPS = 12;
constexpr int32_t SUBS_GROUPFORMATIONS = 15;

// AUTO (the lineup source 1: the automatic depth charts) or MANUAL (source
// 0: the current user profile's saved lineup applied again), for both sides
// in practice; the two playbook slots are reloaded with the books they held.
void SUBS_setauto(int32_t side);
void SUBS_setmanual(int32_t side);
// 1 when the side's substitutions are automatic.
int32_t SUBS_isauto(int32_t side);
// Asks "RESET ALL SUBSTITUTIONS?"; YES rebuilds the side's depth charts from
// the ratings and reloads the playbook slots.  1 when it was reset.
int32_t SUBS_resetall(int32_t side);

// The players of one position in the order of their depth (out: up to
// SUBS_ROSTER roster slots); the count.
int32_t SUBS_depthlist(int32_t side, int32_t position, int32_t* out);
// Exchanges two players in every offensive (defence 0) or defensive row and
// their depth numbers, on both sides in practice.  Refused with "INJURED
// PLAYERS CANNOT BE SWAPPED." when either cannot play: 0, nothing changed.
int32_t SUBS_swapglobal(int32_t side, int32_t defence, int32_t out, int32_t in);
// The players who may take a slot of one formation: not in it already,
// able to play, and fitting the slot's position code (out: up to
// SUBS_ROSTER roster slots); the count.
int32_t SUBS_candidates(int32_t side, int32_t defence, int32_t formation, int32_t slot, int32_t* out);
// Puts the player into that slot of that formation only.
void SUBS_replaceslot(int32_t side, int32_t defence, int32_t formation, int32_t slot, int32_t player);

// The formation groups of the book in a playbook slot (0 offence, 1 defence).
struct SubsGroup {
    int16_t id; // the formation record's first byte, -1 an empty row
    uint8_t count;
    uint8_t choices; // 1 when the group offers its formations in a drop-down
    int16_t formations[SUBS_GROUPFORMATIONS];
    const char* name;
};
struct SubsFormationList {
    int32_t count;
    SubsGroup groups[SUBS_GROUPS];
};
void SUBS_buildformations(int32_t defence, SubsFormationList* list);

// The SUBSTITUTIONS screen's launcher from the pause menu and the profile
// screens (declared in frontend/profilescreens.h).
int32_t SUBS_open(int32_t controller);
// The side the screens work on: the pausing side in a game, 0 in the front end.
int32_t SUBS_side();

// Switches a side's lineup source (1 the automatic depth charts, else the
// user profile's saved lineup over fresh charts); nothing when unchanged.
void LINEUP_applyprofile(int32_t source, int32_t side);

// The lists' player columns: 0 jersey, 1 name, 2 the fatigue bar (a
// picture, no text), 3 position, 4 weight in pounds, 5 height, 6 and up the
// rating of index column - 4 as a percentage of 253.
void SUBS_playercolumn(int32_t side, int32_t slot, int32_t column, char* out, size_t size);
// The player's fatigue bar: fatigue / 5, 0-9 (49 and beyond the last); -1
// outside a game, where the lists show none.
int32_t SUBS_fatiguebar(int32_t side, int32_t slot);
void SUBS_playername(int32_t side, int32_t slot, char* out, size_t size);
// "QB" .. "PR"; "" for other codes.
const char* SUBS_positionname(int32_t code);
