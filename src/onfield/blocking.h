// The assignments of the players who neither carry nor throw the ball: the
// downfield blockers, the kick-return wall and the kick returner
// (asgnblock.cpp), the roughing and false-start windows and the scripted
// pre-snap motion (asgnwindows.cpp), and the touchdown celebration.
#pragma once

#include "onfield/actor.h"

#include <cstdint>

// The rows of opcodes 8, 17, 27, 37, 38, 39, 47 and 56; false for others.
bool ASGN_blockhandlers(uint32_t opcode, AssignmentHandlers* out);
bool ASGN_windowhandlers(uint32_t opcode, AssignmentHandlers* out);
// The touchdown celebration, opcode 37 (asgntouchdown.cpp).
bool ASGN_touchdownhandlers(uint32_t opcode, AssignmentHandlers* out);

// The threat that scores best (BLOCK_matchscore) for this blocker alone,
// or null.
ActorRecord* ASGN_blockpick(ActorRecord* actor);

// The play's scripted motion: the motion man's slot (-1 none), the motion
// flag, and the motion entries not yet planned.
struct MotionState {
    int16_t slot;
    uint8_t flag;
    int16_t pending;
};
extern MotionState ASGN_motion;

// The planned path of a player's motion (opcode 56 in front): the index of
// its last point and whether that point lies left of the first. False while
// the motion is not planned.
struct MotionPath {
    int32_t last;
    bool leftward;
};
bool ASGN_motionpath(const ActorRecord* actor, MotionPath* out);
