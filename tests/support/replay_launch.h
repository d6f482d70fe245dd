// A replay file loaded as the file screen's LOAD does, for a game entry's
// launcher: the file goes to the replay slot, the game kind becomes the
// viewer's and the screen stack makes way for the game.
#pragma once

#include "frontend/filekinds.h"
#include "frontend/screen.h"
#include "game/setup.h"
#include "platform/save.h"

#include <cstdint>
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

} // namespace support
