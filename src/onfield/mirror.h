// Mirrored plays: the commands of a called play rewritten left for right in
// place, the defence's pair step of a flipped play, and the return side
// chosen when a kick is launched.
#pragma once

#include "onfield/actor.h"

#include <cstdint>

// Mirror one command in place (an offensive or a defensive one).
void ASGN_flipoffensecommand(AssignmentEntry* command);
void ASGN_flipdefensecommand(AssignmentEntry* command);
// The defensive mirror over the actor's queue up to the first empty entry.
void ASGN_flipqueue(ActorRecord* actor);
// The defence of a flipped play: by the defensive play's kind (1 or 2) pairs
// of slots are mirrored and their queues exchanged; other kinds do nothing.
void ASGN_flipdefencepairs(int32_t kind);

// The return side of a kick (0 until a kick chose it; 1 the returners' own
// left, 2 their right), chosen for the receiving team when the kick leaves.
void ASGN_returnflip(int32_t team);
// The return mirror of an opcode-10 command alone.
void ASGN_flipcommandargs(AssignmentEntry* command);
