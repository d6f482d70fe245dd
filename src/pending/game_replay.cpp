// Placeholder until the instant replay is built: its viewer is never in
// control, follows nobody and shows no recorded frame.
#include "game/replay.h"
#include "pending/trace.h"
#include "scene/hooks.h"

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

// Until the replay is built a highlight is only noted.
void REPLAY_highlight(int32_t team, int32_t reason, int32_t slot)
{
    PENDING_note("REPLAY_highlight(%d,%d,%d)", team, reason, slot);
}

// Until the replay is built its camera mode wishes nothing.
void REPLAY_cameraupdate(CameraRecord*) {}

namespace {

// The field marks hide what the replay viewer has not reached.
[[maybe_unused]] const bool scenehookset = [] {
    SCENE_hooks.replayviewing = REPLAY_isviewing;
    SCENE_hooks.replaytick = REPLAY_viewertick;
    return true;
}();

} // namespace

// Added for the pause menus until the viewer lands: no recorded play is
// available, saving and loading one do nothing, and viewing is only noted.
int32_t REPLAY_isavailable()
{
    return 0;
}

void REPLAY_view()
{
    PENDING_note("REPLAY_view");
}

int32_t REPLAY_save()
{
    return 0;
}

int32_t REPLAY_load()
{
    PENDING_note("REPLAY_load");
    return 0;
}
