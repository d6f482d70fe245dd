// The instant replay: every play recorded into one fixed buffer, the viewer
// that plays it back, the highlights between plays and the replay file; and
// what the replay tells the rest of the game (the scene asks its viewer too).
#pragma once

#include <cstdint>

struct ActorRecord;
struct CameraRecord;

// ---- recording --------------------------------------------------------------

// The recording buffer's size; the replay file holds it after the game image.
constexpr uint32_t REPLAY_BUFFERBYTES = 94804;
// The replay file's "IRSV" chunk: the saved-game image, then the buffer.
constexpr uint32_t REPLAY_FILEBYTES = 117902;

// Allocates the buffer (zero-filled) and clears the flags; the replay camera
// cuts. Called as the opening play starts and when a saved game resumes.
void REPLAY_init();
// Frees the buffer and clears the flags.
void REPLAY_free();
// At the snap: writes the header and starts recording (nothing without a
// buffer); clears the available and watched flags.
void REPLAY_startrecording();
// Once per on-field frame after the scene update: records one frame every two
// game ticks while recording.
void REPLAY_recordframe();
// At the whistle: when recording, the play becomes available and the
// animation banks in use are noted; recording stops in any case.
void REPLAY_stoprecording();
// Forgets the recorded play (practice restarts).
void REPLAY_discard();
// 1 when a recorded play can be watched.
int32_t REPLAY_isavailable();
// The buffer, or null when none is allocated.
uint8_t* REPLAY_buffer();

// ---- what the rest asks -----------------------------------------------------

// Non-zero while the replay viewer is in control (entered, running or being left).
int32_t REPLAY_isactive();
// The focus actor of the replay (its recorded ball carrier), or null.
ActorRecord* REPLAY_focusactor();
// The playback mode while recorded frames are shown (1 paused, 2 playing,
// 3 fast forward, 4 rewind, 5 slow motion, 6 machine test), else 0.
uint32_t REPLAY_isviewing();
// The game tick the viewer shows, or -1 when it shows none.
int32_t REPLAY_viewertick();
// 1 when the last recorded play was watched in the viewer since its snap.
int32_t REPLAY_watched();

// ---- playback ---------------------------------------------------------------

// The modal viewer of the pause and halftime menus; returns when the user
// leaves it.
void REPLAY_view();
// Plays the recorded play once as a highlight for the side, the statistic
// that made it and the player's roster slot; returns when it ends or is
// skipped.
void REPLAY_highlight(int32_t team, int32_t reason, int32_t slot);
// Writes the game image and the buffer as the "IRSV" chunk of the replay
// file's save image; 1 when written, 0 when there is no buffer or no chunk.
int32_t REPLAY_save();
// Reads the "IRSV" chunk of the replay file's save image and shows it, inside
// the running game or in a game started for it; 0 when the chunk is missing
// or refused (nothing changes).
int32_t REPLAY_load();
// Whether a replay file's "IRSV" chunk (size bytes) passes the checks its
// load makes, the game image's and the recording's; the refusal is reported.
bool REPLAY_checkfile(const uint8_t* chunk, uint32_t size);
// The mode the front end installs for a replay file loaded from its file
// screen: the replay shown in a game started for it, then the front end.
intptr_t REPLAY_filemode(int32_t slots);
// Rebuilds the stadium, sky, weather, end zones and uniforms for the teams now
// in the game records.
void REPLAY_reloadscene();
// Keeps the live scene the replay moves (once until restored).
void REPLAY_savescene();
// Gives the kept scene back and forgets it.
void REPLAY_restorescene();
// Finds the frame pair and blend for the playback position.
void REPLAY_seek();
// Rebuilds recorded frame `frame` into a 260-byte decoded frame.
void REPLAY_decodeframe(int32_t frame, uint8_t* out);
// Seeks, decodes and blends the frame pair onto the scene.
void REPLAY_applyframe();
// The viewer's per-frame input step: the button masks held, newly pressed and
// released.
void REPLAY_viewercontrols(uint32_t held, uint32_t pressed, uint32_t released);
// Puts the recorded players into the on-field lineups, so that names,
// numbers and uniforms match.
void REPLAY_setlineups();
// Places the line-of-scrimmage, first-down and chain markers from the header.
void REPLAY_placemarkers();
// The per-frame update of the replay camera (camera mode 11).
void REPLAY_cameraupdate(CameraRecord* camera);
