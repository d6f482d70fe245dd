// Ball launches: the long snap, the hand-off and pitch with the stance that
// chooses between them, the forward pass and the option read of a scripted
// runner.
#pragma once

#include "onfield/phys.h"
#include "scene/anim.h"

#include <cstdint>

struct ActorRecord;

// What the pitcher hands the stance: where the receiver will be, the
// animation block filled for the exchange, and the side flag.
struct PitchRecord {
    FieldVector target;
    AnimContext block;
    int32_t side;
};

// Turns the pitcher and answers the exchange animation: 43 pitch, 38 hand-off.
int32_t LAUNCH_pitchstance(ActorRecord* pitcher, PitchRecord* record);
void LAUNCH_pitch(ActorRecord* pitcher, ActorRecord* receiver);
// A pass to the receiver; without one a throw-away, or a spike when asked.
void LAUNCH_pass(ActorRecord* passer, ActorRecord* receiver, int32_t spike);
void LAUNCH_lanecheck(ActorRecord* runner);

// Line play's reaction of a ball carrier who was hit: the stagger.
void BLOCK_carrierhit(ActorRecord* carrier);
