// What the instant replay tells the rest of the game: whether its viewer is in
// control, the actor it follows, and the tick it shows.
#pragma once

#include <cstdint>

struct ActorRecord;

// Non-zero while the replay viewer is in control (entered, running or being left).
int32_t REPLAY_isactive();
// The focus actor of the replay, or null.
ActorRecord* REPLAY_focusactor();
// Non-zero while the replay viewer shows recorded frames.
uint32_t REPLAY_isviewing();
// The game tick the viewer shows, or -1 when it shows none.
int32_t REPLAY_viewertick();

struct CameraRecord;
// The per-frame update of the replay camera (camera mode 11).
void REPLAY_cameraupdate(CameraRecord* camera);
// Plays the recorded play once as a highlight for the side, the statistic
// that made it and the player's roster slot.
void REPLAY_highlight(int32_t team, int32_t reason, int32_t slot);

// What the pause menus ask of the viewer: a recorded play to show, the play
// shown, the recorded play written into the current save image, and a replay
// file loaded and shown.
int32_t REPLAY_isavailable();
void REPLAY_view();
int32_t REPLAY_save();
int32_t REPLAY_load();
