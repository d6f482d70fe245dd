// The saved game in progress: the image the front end clears, loads from a
// save slot and starts a game from.
#pragma once

#include <cstdint>

constexpr uint32_t GAME_SAVEDGAMEBYTES = 23098; // the "SVGM" chunk

// Zeroes the saved-game image.
void GAME_clearsavedgame();
// Reads the "SVGM" chunk of the slot into the image.
void GAME_loadsavedgame(int16_t slot);
// Writes the image as the "SVGM" chunk of the slot.
void GAME_storesavedgame(int16_t slot);
// 1 when the held game is valid.
int32_t GAME_checksavedgame();
// Non-zero when a game in progress is held.
int32_t GAME_savedgamepresent();
// Puts the held game's teams back into the next game's set-up.
void GAME_restoresavedteams();
// The image (GAME_SAVEDGAMEBYTES bytes).
uint8_t* GAME_savedgameimage();
