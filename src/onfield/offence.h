// The offence's assignments with the ball: the computer ball carrier and his
// lane choice, runs to spots, the open-space run, the carrier's evasive moves
// and the high step (carrier.cpp, carriermoves.cpp); the computer quarterback,
// the throw, hand-offs and pitches, the fakes and the quarterback's specials
// (passer.cpp); going for a ball in the air and the catch attempt
// (receiver.cpp).
#pragma once

#include "game/state.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/figure.h"
#include "platform/framestate.h"

#include <cstdint>

// Short helpers of the offence's handler files.
namespace offence {

// A human steers him: the assignment waits.
inline bool suspended(const ActorRecord* actor)
{
    return (actor->flags & ACTF_HUMANSUSPENDED) != 0;
}

inline bool flag(uint32_t bit)
{
    return (GAME_play.flags & bit) != 0;
}

inline int32_t ticks()
{
    return VIEW_frameticks;
}

// The figure's animation event, taken (cleared) when it is up.
inline bool event(DisplayObject* figure)
{
    if (!BODY_has(figure, BODY_MARKER0)) return false;
    BODY_clear(figure, BODY_MARKER0);
    return true;
}

} // namespace offence

// The front entry becomes the given assignment, started at once whoever runs
// the step; 1, the finished answer of the step that replaced itself.
inline uint16_t ASGN_frontbecomes(ActorRecord* actor, uint8_t opcode, uint8_t a1 = 0, uint8_t a2 = 0, uint8_t a3 = 0)
{
    const AssignmentEntry entry = {opcode, {a1, a2, a3}};
    ASGN_setfront(actor, &entry);
    ASGN_start(actor);
    return 1;
}

// The rows of these opcodes (start, update, interruptible and resume; the
// input check stays user control's); false for other opcodes.
bool ASGN_offencehandlers(uint32_t opcode, AssignmentHandlers* out);
// The rows of each file.
bool ASGN_carrierrows(uint32_t opcode, AssignmentHandlers* out);
bool ASGN_moverows(uint32_t opcode, AssignmentHandlers* out);
bool ASGN_passerrows(uint32_t opcode, AssignmentHandlers* out);
bool ASGN_receiverrows(uint32_t opcode, AssignmentHandlers* out);

// The carrier's lane choice of one decision from the occupancy map
// (STEER_crowdmap must have run): the situation row (0 open field, 1 near the
// right sideline, 2 near the left, 3 past the line, 4 driven back), the hole
// and return biases, the best octant and the sideline guard. Answers the lane
// heading.
int32_t ASGN_carrierlane(ActorRecord* actor, int32_t row);
// The situation row of the carrier (furthest y is his best y so far, updated).
int32_t ASGN_carrierrow(ActorRecord* actor, int32_t* furthesty);
// The quarterback's lane choice over the occupancy map with a table of
// weights; the urgency drops by 20 for each crowded octant. Answers the
// octant (ties keep the higher one) and its value in *best.
int32_t ASGN_passerlane(const int8_t weights[8], int32_t* urgency, int32_t* best);

// The pass touch of a throw to the receiver (5..10) from his facing.
int32_t ASGN_passtouch(const ActorRecord* receiver, int32_t bestlane);
// The pass zone (0..5) of a landing spot.
int32_t ASGN_passzone(int32_t x, int32_t y);
// The offence's read list, built once a play from the play's receiver bytes.
void ASGN_buildreads();

// The opcode-10 update (shared with opcode 16).
uint16_t ASGN_spotrunupdate(ActorRecord* actor);
