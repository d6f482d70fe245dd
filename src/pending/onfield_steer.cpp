// Placeholder until the steering helpers are built: the steering planner and
// the defence's reaction codes do nothing, the occupancy map stays empty
// (every direction sum 0), and the catch, fair-catch and high-step pushes are
// only noted.
#include "onfield/steer.h"
#include "pending/trace.h"

void STEER_plan() {}

int32_t STEER_reactioncodes()
{
    return 0;
}

int16_t STEER_crowdsums[8] = {};

void STEER_crowdmap(ActorRecord*) {}

void ASGN_pushcatch(ActorRecord*, int32_t forced)
{
    PENDING_note("ASGN_pushcatch(%d)", forced);
}

void ASGN_faircatch(ActorRecord*)
{
    PENDING_note("ASGN_faircatch");
}

int32_t ASGN_pushhighstep(ActorRecord*)
{
    PENDING_note("ASGN_pushhighstep");
    return 0;
}
