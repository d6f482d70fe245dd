// Placeholder until the instant replay is built: its viewer is never in
// control, follows nobody and shows no recorded frame.
#include "game/replay.h"

int32_t REPLAY_isactive()
{
    return 0;
}

ActorRecord* REPLAY_focusactor()
{
    return nullptr;
}

uint32_t REPLAY_isviewing()
{
    return 0;
}

int32_t REPLAY_viewertick()
{
    return -1;
}

// Until the replay is built its camera mode wishes nothing.
void REPLAY_cameraupdate(CameraRecord*) {}
