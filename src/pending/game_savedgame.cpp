// Placeholder until game flow keeps the saved game: the image is held here,
// cleared and loaded as the front end asks; whether a game in progress is
// held is a value tests set (game.cpp), and restoring the saved teams is only noted.
#include "game/savedgame.h"
#include "pending/trace.h"
#include "platform/save.h"

#include <cstring>

namespace {

uint8_t image[GAME_SAVEDGAMEBYTES];

} // namespace

void GAME_clearsavedgame()
{
    std::memset(image, 0, sizeof image);
}

void GAME_loadsavedgame(int16_t slot)
{
    PENDING_note("GAME_loadsavedgame(%d)", slot);
    SAVE_readchunk("SVGM", image, slot, GAME_SAVEDGAMEBYTES);
}

void GAME_restoresavedteams()
{
    PENDING_note("GAME_restoresavedteams");
}

uint8_t* GAME_savedgameimage()
{
    return image;
}
