// Placeholder until the instant replay is built: its viewer is never in
// control and follows nobody.
#include "game/replay.h"

int32_t REPLAY_isactive()
{
    return 0;
}

ActorRecord* REPLAY_focusactor()
{
    return nullptr;
}
