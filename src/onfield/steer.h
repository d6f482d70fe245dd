// Steering helpers and the pursuit and coverage planning the planner calls.
#pragma once

#include <cstdint>

struct ActorRecord;

// The steering planner's step of a live play.
void STEER_plan();
// Recomputes the defence's reaction codes; 1 when the longer wait applies.
int32_t STEER_reactioncodes();

// The occupancy map around a player: the eight direction sums, rebuilt by
// each call.
extern int16_t STEER_crowdsums[8];
void STEER_crowdmap(ActorRecord* carrier);

// Pushes in front of a player's queue for the human-input checks: a catch
// attempt (or a slide without a pass in flight), the fair-catch signal, and
// the high step into the end zone (1 when it pushed).
void ASGN_pushcatch(ActorRecord* actor, int32_t forced);
void ASGN_faircatch(ActorRecord* actor);
int32_t ASGN_pushhighstep(ActorRecord* actor);
