// Steering helpers and the pursuit and coverage planning the planner calls.
#pragma once

#include <cstdint>

// The steering planner's step of a live play.
void STEER_plan();
// Recomputes the defence's reaction codes; 1 when the longer wait applies.
int32_t STEER_reactioncodes();
