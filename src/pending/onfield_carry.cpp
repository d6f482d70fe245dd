// Placeholder until the ball, the carrier and line play are built: the
// carrier's end-of-frame checks do nothing, a loose ball only clears the
// carrier, line play's set-up is only noted, and the steering planner and
// the reaction codes do nothing.
#include "onfield/ball.h"
#include "onfield/carry.h"
#include "onfield/line.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "pending/trace.h"

void CARRY_frame(ActorRecord*) {}

void BALL_loose(int32_t state)
{
    PENDING_note("BALL_loose(%d)", state);
    ONF_play.lastcarrier = ONF_play.carrier;
    ONF_play.carrier = nullptr;
    ONF_play.ballstate = static_cast<int16_t>(state);
}

void BALL_placeatspot()
{
    PENDING_note("BALL_placeatspot");
}

void BLOCK_setup()
{
    PENDING_note("BLOCK_setup");
}

void STEER_plan() {}

int32_t STEER_reactioncodes()
{
    return 0;
}
