// The general-purpose assignments: standing, waiting, walking to spots,
// animations, diving, sliding, falling, lying, getting up, converging, the
// start of pursuit, the celebration and milling about after the whistle.
#pragma once

#include "onfield/actor.h"

#include <cstdint>

// The rows this part owns (start, update, interruptible and resume; the input
// check stays user control's); false for other opcodes.
bool ASGN_basichandlers(uint32_t opcode, AssignmentHandlers* out);

// 1 when idle and converging players turn to milling about: the post-play
// pause runs, the whistle is near, and not between plays of overtime.
bool ASGN_whistlenear();
// The shared helpers of the falls and the milling about.
void ASGN_downshape(ActorRecord* actor, int32_t set, int32_t octant);
void ASGN_millspot(ActorRecord* actor);
int32_t ASGN_millheading(ActorRecord* actor);
int32_t ASGN_freeheading(ActorRecord* actor, int32_t heading);
// Counts the players within the radius in 16 sectors around the actor; 1 when anyone was found.
int32_t ASGN_crowdscan(ActorRecord* actor, int32_t counters[16], int32_t radius);

// The offsets (x, y in 1/16 yard) of the milling-about targets by field slot.
extern const int16_t ASGN_milloffsets[2][11][2];

uint16_t ASGN_idleupdate(ActorRecord* actor);
uint16_t ASGN_waitstart(ActorRecord* actor);
uint16_t ASGN_waitupdate(ActorRecord* actor);
uint16_t ASGN_walkstart(ActorRecord* actor);
uint16_t ASGN_walkupdate(ActorRecord* actor);
uint16_t ASGN_walkinterrupt(ActorRecord* actor);
uint16_t ASGN_spotstart(ActorRecord* actor);
uint16_t ASGN_spotupdate(ActorRecord* actor);
uint16_t ASGN_animstart(ActorRecord* actor);
uint16_t ASGN_animupdate(ActorRecord* actor);
uint16_t ASGN_divestart(ActorRecord* actor);
uint16_t ASGN_diveupdate(ActorRecord* actor);
uint16_t ASGN_liestart(ActorRecord* actor);
uint16_t ASGN_lieupdate(ActorRecord* actor);
uint16_t ASGN_getupupdate(ActorRecord* actor);
uint16_t ASGN_convergestart(ActorRecord* actor);
uint16_t ASGN_convergeupdate(ActorRecord* actor);
uint16_t ASGN_pursuestart(ActorRecord* actor);
uint16_t ASGN_slidestart(ActorRecord* actor);
uint16_t ASGN_slideupdate(ActorRecord* actor);
uint16_t ASGN_knockedstart(ActorRecord* actor);
uint16_t ASGN_knockedupdate(ActorRecord* actor);
uint16_t ASGN_celebratestart(ActorRecord* actor);
uint16_t ASGN_celebrateupdate(ActorRecord* actor);
uint16_t ASGN_millstart(ActorRecord* actor);
uint16_t ASGN_millupdate(ActorRecord* actor);
