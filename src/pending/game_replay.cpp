// Placeholder until the scene can be rebuilt for a replay file's teams.
#include "game/replay.h"

// Until the scene can be rebuilt for another game's teams, a replay file
// shows in the running game's stadium and uniforms.
void REPLAY_reloadscene() {}
