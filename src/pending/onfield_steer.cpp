// Placeholder until the defence's assignments are built: the reaction codes
// are not recomputed, the fake-out check arms nothing, and the catch push is only noted.
#include "onfield/assign.h"
#include "onfield/steer.h"
#include "pending/trace.h"

int32_t STEER_reactioncodes()
{
    return 0;
}

void ASGN_pushcatch(ActorRecord*, int32_t forced)
{
    PENDING_note("ASGN_pushcatch(%d)", forced);
}

void ASGN_leapchance(ActorRecord*, int32_t) {}
