// A replay file loaded as the file screen's LOAD does, for a game entry's
// launcher: the file goes to the replay slot, the game kind becomes the
// viewer's and the screen stack makes way for the game.  And a game's own
// INSTANT REPLAY opened as the pause box opens it, at a dead ball, and left
// with the keyboard's ESC.
#pragma once

#include "frontend/filekinds.h"
#include "frontend/screen.h"
#include "game/pause.h"
#include "game/playreport.h"
#include "game/records/state.h"
#include "game/replay.h"
#include "game/setup.h"
#include "host/inputmachine.h"
#include "host/inputscript.h"
#include "platform/save.h"
#include "platform/task.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace support {

// The file the next loadreplay() puts in the replay slot.
inline std::vector<uint8_t> replaytoload;

inline void loadreplay()
{
    SAVE_writechunk("IRSV", replaytoload.data(), FE_saveslots[FE_KIND_REPLAY]);
    GAME_setup.kind = 9;
    SCREEN_push(nullptr);
}

// The viewer opened `times` times, one after another, once `afterplays` plays
// have been recorded and the ball is dead; each shows `frames` frames before
// ESC leaves it.  `before` runs before each opening (viewing 1, 2, ...),
// `during` on each of its frames; `after` once it is left.  With `file` set
// each opening shows the replay file `replaytoload` in the running game, as
// the pause box's replay request 2 does, instead of the game's own play.
struct InstantReplay {
    uint32_t afterplays = 1, times = 1, frames = 30;
    bool file = false;
    std::function<void(uint32_t viewing)> before, after;
    std::function<void(uint32_t viewing, uint32_t frame)> during;
    uint32_t shown = 0, frame = 0; // viewers opened; frames of the one showing
    bool escdown = false;
};
inline InstantReplay instantreplay;

inline void instantreplaykey(bool down)
{
    const int keyboard = HOST_inputfind("keyboard");
    if (keyboard >= 0) HOST_inputkey(keyboard, static_cast<uint32_t>(HOST_inputkeycode("ESCAPE")), down);
    instantreplay.escdown = down;
}

// A task of the viewer's task list: its frames, then ESC.
inline void instantreplayframe(Task*)
{
    InstantReplay& r = instantreplay;
    if (REPLAY_isviewing() == 0) return;
    ++r.frame;
    if (r.during) r.during(r.shown, r.frame);
    if (r.frame == r.frames) instantreplaykey(true);
}

// A task of the game's task list, due every tick (add it once the game's
// start has emptied the list, e.g. through OnBallMade).
inline void instantreplaytask(Task*)
{
    InstantReplay& r = instantreplay;
    if (r.escdown) instantreplaykey(false);
    if (REPLAY_isactive() != 0 || r.shown >= r.times || GAME_reportedplays() < r.afterplays ||
        REPLAY_isavailable() == 0 || (GAME_play.flags & PLAY_BALLLIVE) != 0)
        return;
    ++r.shown;
    r.frame = 0;
    if (r.before) r.before(r.shown);
    // No pause chose the viewer's controller: the first keyboard takes it.
    const uint8_t pauser = PAUSE_state.controller;
    PAUSE_state.controller = PAUSE_ANYCONTROLLER;
    Task* frames = TASK_add(instantreplayframe, 60, 0);
    if (r.file) {
        // The game keeps its kind (the file screen, left out here, would
        // have set the replay's).
        SAVE_writechunk("IRSV", replaytoload.data(), FE_saveslots[FE_KIND_REPLAY]);
        REPLAY_load();
    } else {
        REPLAY_view();
    }
    TASK_remove(frames);
    PAUSE_state.controller = pauser;
    if (r.after) r.after(r.shown);
}

} // namespace support
