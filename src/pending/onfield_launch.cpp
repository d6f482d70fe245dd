// Placeholder until the ball launches and line play's carrier reaction are
// built: the stance answers the hand-off within 2.5 yards and the pitch
// beyond, the pitch gives the ball to its receiver, the pass is only noted,
// the option read never changes the run, a hit carrier does not stagger,
// and the line-play values stay cleared (no designed hole: 0).
#include "onfield/ball.h"
#include "onfield/launch.h"
#include "onfield/line.h"
#include "pending/trace.h"

int32_t LAUNCH_pitchstance(ActorRecord*, PitchRecord* record)
{
    return PHYS_octdistance(record->target.x, record->target.y) > 0x280000 ? LAUNCH_ANIMPITCH : LAUNCH_ANIMHANDOFF;
}

void LAUNCH_pitch(ActorRecord*, ActorRecord* receiver)
{
    PENDING_note("LAUNCH_pitch");
    BALL_give(receiver);
}

void LAUNCH_pass(ActorRecord*, ActorRecord*, PassAim aim)
{
    PENDING_note("LAUNCH_pass(%d)", static_cast<int>(aim));
}

int32_t LAUNCH_lanecheck(ActorRecord*)
{
    return 0;
}

LinePlay BLOCK_state = {};

void BLOCK_carrierhit(ActorRecord*) {}
