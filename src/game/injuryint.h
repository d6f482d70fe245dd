// The injury files' shared pieces: the table look-ups, the draws and the
// in-game lists as entries.
#pragma once

#include "game/injury.h"
#include "platform/rand.h"

#include <cstdint>

// A severity group: its ids (last included in the look-up, never drawn), its
// duration bytes (high never drawn) and its draw weight.
struct InjuryGroup {
    uint8_t first, last;
    uint8_t low, high;
    uint8_t weight;
};
extern const InjuryGroup INJ_groups[INJ_GROUPS];

// The group whose ids hold the id, -1 for none.
int32_t INJ_groupof(int32_t id);
// The injury's name and body part (null and -1 out of the table).
const char* INJ_name(int32_t id);
int32_t INJ_bodypart(int32_t id);
// The group a drawn value gives: the weights taken from the value, the last
// group first, until it is negative.
int32_t INJ_groupfromvalue(int32_t value, int32_t groups);
// The group drawn by the weights from one draw: all 6 groups, or (2) the first
// two only.
int32_t INJ_drawgroup(int32_t groups);
// An id of the group, drawn below its last.
int32_t INJ_drawid(int32_t group);
// A decided status for the id's group (INJ_HEALED for an id of no group).
uint8_t INJ_drawlength(int32_t id);

// Entry n of a side's in-game list (side 0/1, n below INJ_PERSIDE).
InjuryEntry INJ_gameentry(int32_t side, int32_t n);
void INJ_setgameentry(int32_t side, int32_t n, InjuryEntry entry);
// Live: not free and not healed.
bool INJ_live(InjuryEntry entry);
// A field of an entry (INJ_NONE for an unknown field).
int32_t INJ_entryfield(InjuryEntry entry, int32_t field);
// A field of the team's n-th live entry in the season's list.
int32_t INJ_seasonnth(int32_t team, int32_t n, int32_t field);
// The marks kept beside the lists: an injury on this play, the last one
// carried off; and all of them cleared.
int32_t INJ_thisplay();
int32_t INJ_cartedoff();
void INJ_resetmarks();
