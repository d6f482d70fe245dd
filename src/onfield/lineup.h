// The defence before the snap and the kicking game: the line-up on the
// formation spots (opcode 30) with its small helpers, zone coverage (43-46),
// the kick coverage and return lanes (36) and the kickers (32-35).
#pragma once

#include "onfield/actor.h"

#include <cstdint>

// The rows of these opcodes (start, update and resume; the input check stays
// user control's); false for other opcodes.
bool ASGN_zonehandlers(uint32_t opcode, AssignmentHandlers* out);
bool ASGN_kickhandlers(uint32_t opcode, AssignmentHandlers* out);

// ---- the line-up (lineup.cpp) ----------------------------------------------------------
uint16_t ASGN_linestart(ActorRecord* actor);
uint16_t ASGN_lineupdate(ActorRecord* actor);
// One walk toward the line-up spot: 1 when he is lined up.
int32_t ASGN_linestep(ActorRecord* actor);
// The formation slot whose spot the slot takes in a flipped defence of the
// formation kind, and whether its x is negated.
int32_t ASGN_lineupmirror(int32_t kind, int32_t slot, bool* negate);

void ACT_clearsetbits();
int32_t ACT_defenceset();
void ACT_marksetifbeyond(ActorRecord* actor);
void ASGN_resetreadslots();
int32_t ASGN_defhaslinereceiver();
void ASGN_setlineupkind(ActorRecord* actor, int32_t kind);
int32_t ASGN_countdeepzones();
int32_t ASGN_routekind(int32_t code);
int32_t ASGN_manassigned(int32_t role);
void ASGN_clearroles();

// ---- zone coverage (zones.cpp) -----------------------------------------------------------
uint16_t ASGN_deepzonestart(ActorRecord* actor);
uint16_t ASGN_deepzoneupdate(ActorRecord* actor);
uint16_t ASGN_spotzonestart(ActorRecord* actor);
uint16_t ASGN_spotzoneupdate(ActorRecord* actor);
uint16_t ASGN_flatzonestart(ActorRecord* actor);
uint16_t ASGN_flatzoneupdate(ActorRecord* actor);
uint16_t ASGN_curlzonestart(ActorRecord* actor);
uint16_t ASGN_curlzoneupdate(ActorRecord* actor);
// The steering of each zone: the aim into W3 (heading) and W4 (speed).
void STEER_deepzone(ActorRecord* actor);
void STEER_spotzone(ActorRecord* actor);
void STEER_flatzone(ActorRecord* actor);
void STEER_curlzone(ActorRecord* actor);

// ---- the kicking game (kicks.cpp) -----------------------------------------------------------
uint16_t ASGN_puntstart(ActorRecord* actor);
uint16_t ASGN_puntupdate(ActorRecord* actor);
uint16_t ASGN_fieldgoalstart(ActorRecord* actor);
uint16_t ASGN_fieldgoalupdate(ActorRecord* actor);
uint16_t ASGN_holdstart(ActorRecord* actor);
uint16_t ASGN_holdupdate(ActorRecord* actor);
uint16_t ASGN_kickoffstart(ActorRecord* actor);
uint16_t ASGN_kickoffupdate(ActorRecord* actor);
uint16_t ASGN_coverlanestart(ActorRecord* actor);
uint16_t ASGN_coverlaneupdate(ActorRecord* actor);
