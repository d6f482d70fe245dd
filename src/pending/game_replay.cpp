// Placeholder until the replay viewer is built: no replay is ever shown.
#include "game/replay.h"

uint32_t REPLAY_isviewing()
{
    return 0;
}

int32_t REPLAY_viewertick()
{
    return -1;
}
