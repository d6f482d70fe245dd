// Placeholders until the replay viewer's loop, its highlights, its file and
// its scene snapshot are built: nothing is shown and no file is written.
#include "game/replay.h"
#include "pending/trace.h"

// Until the replay is built a highlight is only noted.
void REPLAY_highlight(int32_t team, int32_t reason, int32_t slot)
{
    PENDING_note("REPLAY_highlight(%d,%d,%d)", team, reason, slot);
}

// Until the replay is built its camera mode wishes nothing.
void REPLAY_cameraupdate(CameraRecord*) {}

// Until the viewer is built it shows nothing and the file is never written.
void REPLAY_view() {}
int32_t REPLAY_save()
{
    return 0;
}
int32_t REPLAY_load()
{
    return 0;
}
void REPLAY_reloadscene() {}
void REPLAY_savescene() {}
void REPLAY_restorescene() {}
void REPLAY_placemarkers() {}
