// Placeholder until the steering helpers are built: the steering planner and
// the defence's reaction codes do nothing.
#include "onfield/steer.h"

void STEER_plan() {}

int32_t STEER_reactioncodes()
{
    return 0;
}
