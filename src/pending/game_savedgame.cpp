// Placeholder until game flow keeps the saved game: the image is held here,
// cleared, loaded and stored as the front end asks; a game in progress is
// held after a non-zero image was loaded (or when a test sets the value,
// game.cpp), every held game passes its check, and restoring the saved teams
// is only noted.
#include "game/savedgame.h"
#include "pending/game_values.h"
#include "pending/trace.h"
#include "platform/save.h"

#include <cstring>

namespace {

uint8_t image[GAME_SAVEDGAMEBYTES];

} // namespace

void GAME_clearsavedgame()
{
    std::memset(image, 0, sizeof image);
    PENDING_savedgame = 0;
}

void GAME_loadsavedgame(int16_t slot)
{
    PENDING_note("GAME_loadsavedgame(%d)", slot);
    SAVE_readchunk("SVGM", image, slot, GAME_SAVEDGAMEBYTES);
    for (uint8_t byte : image)
        if (byte != 0) {
            PENDING_savedgame = 1;
            break;
        }
}

void GAME_storesavedgame(int16_t slot)
{
    PENDING_note("GAME_storesavedgame(%d)", slot);
    SAVE_writechunk("SVGM", image, slot);
}

int32_t GAME_checksavedgame()
{
    return 1;
}

void GAME_restoresavedteams()
{
    PENDING_note("GAME_restoresavedteams");
}

uint8_t* GAME_savedgameimage()
{
    return image;
}
