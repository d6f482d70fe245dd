// The start, update and resume routines of each opcode's row, from the parts
// that own the behaviours (basic, carrier, passer, line, coverage, kicking,
// blocking assignments, the paired animations and the officials).
#pragma once

#include "onfield/actor.h"

#include <cstdint>

// The officials' rows 61-69.
bool ASGN_officialhandlers(uint32_t opcode, AssignmentHandlers* out);
// The pre-snap motion steps of a player's script (blocking assignments).
void ASGN_appendmotion(ActorRecord* actor);
