// Placeholder until the carrier, tackles and line play are built: the
// carrier's end-of-frame checks do nothing, no tackle is possible (strength
// -9999), the tackle and team orders are only noted, line play's set-up is
// only noted, and the steering planner and the reaction codes do nothing.
#include "onfield/ball.h"
#include "onfield/carry.h"
#include "onfield/line.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "pending/trace.h"

void CARRY_frame(ActorRecord*) {}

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

void CARRY_markprogress(ActorRecord*)
{
    PENDING_note("CARRY_markprogress");
}

void CARRY_resetprogress()
{
    PENDING_note("CARRY_resetprogress");
}

void CARRY_logpossession()
{
    PENDING_note("CARRY_logpossession");
}

int32_t TACKLE_strength(ActorRecord*, ActorRecord*, int32_t*)
{
    return -9999;
}

int32_t TACKLE_resolve(ActorRecord*, ActorRecord*, int32_t chance)
{
    PENDING_note("TACKLE_resolve(%d)", chance);
    return 0;
}

void TACKLE_knockdown(ActorRecord*)
{
    PENDING_note("TACKLE_knockdown");
}

int32_t TACKLE_knockback(ActorRecord*, ActorRecord*)
{
    PENDING_note("TACKLE_knockback");
    return 0;
}

void TACKLE_pushdown(ActorRecord*)
{
    PENDING_note("TACKLE_pushdown");
}

void TACKLE_hitsound(ActorRecord*, int32_t forced)
{
    PENDING_note("TACKLE_hitsound(%d)", forced);
}

void ACT_converge()
{
    PENDING_note("ACT_converge");
}

void ACT_allpursue()
{
    PENDING_note("ACT_allpursue");
}

void ACT_latehitwindow()
{
    PENDING_note("ACT_latehitwindow");
}
