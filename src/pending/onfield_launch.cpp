// Placeholder until the ball launches and line play's carrier reaction are
// built: the stance answers the hand-off within 2.5 yards and the pitch
// beyond, the pitch gives the ball to its receiver, the pass and the option
// read are only noted, and a hit carrier does not stagger.
#include "onfield/ball.h"
#include "onfield/launch.h"
#include "pending/trace.h"

int32_t LAUNCH_pitchstance(ActorRecord*, PitchRecord* record)
{
    return PHYS_octdistance(record->target.x, record->target.y) > 0x280000 ? 43 : 38;
}

void LAUNCH_pitch(ActorRecord*, ActorRecord* receiver)
{
    PENDING_note("LAUNCH_pitch");
    BALL_give(receiver);
}

void LAUNCH_pass(ActorRecord*, ActorRecord*, int32_t spike)
{
    PENDING_note("LAUNCH_pass(%d)", spike);
}

void LAUNCH_lanecheck(ActorRecord*) {}

void BLOCK_carrierhit(ActorRecord*) {}
