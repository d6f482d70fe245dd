// Placeholders until the highlights between plays and the scene rebuilt for a
// replay file's teams are built.
#include "game/replay.h"
#include "pending/trace.h"

// Until the replay is built a highlight is only noted.
void REPLAY_highlight(int32_t team, int32_t reason, int32_t slot)
{
    PENDING_note("REPLAY_highlight(%d,%d,%d)", team, reason, slot);
}

// Until the scene can be rebuilt for another game's teams, a replay file
// shows in the running game's stadium and uniforms.
void REPLAY_reloadscene() {}
