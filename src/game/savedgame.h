// The saved game in progress: the image the front end clears, loads from a
// save slot and starts a game from.
#pragma once

#include "platform/bytes.h"

#include <cstdint>

// The "SVGM" chunk: the present byte, the two team records and the situation
// between plays.
constexpr uint32_t SAVEDGAME_BYTES = 23098;

// Zeroes the saved-game image.
void GAME_clearsavedgame();
// The image's present byte: non-zero when a game in progress is held.
int32_t GAME_savedgamepresent();
// Lets the held game go (present byte 0); returns its argument.
int32_t GAME_dropsavedgame(int32_t value);
// 1 when a game is held, else -1.
int32_t GAME_savedgamestate();
// The image (SAVEDGAME_BYTES bytes).
uint8_t* GAME_savedgamebuffer();
// Fills an image from the live game; from the front end only present 0.
void GAME_buildsavedgame(uint8_t* out);
// Builds an image of the live game and writes it into the save slot.
void GAME_savegame(int16_t slot);
// Writes an image as the "SVGM" chunk of the save slot.
void GAME_writesavedgame(const uint8_t* image, int16_t slot);
// Reads the "SVGM" chunk of the slot into the image; returns 1.
int32_t GAME_loadsavedgame(int16_t slot);
// 1 when a game is held and its image passes the checks (a refusal is
// reported once), else 0.
int32_t GAME_checksavedgame();
// Puts the held image's controllers, teams and sides back before the front
// end shows the game; a refused image changes nothing.
void GAME_restoresavedteams();
// Copies an image into the live game; false (reported, nothing changed) when
// it is refused.
bool GAME_restoregame(const uint8_t* image);
// The checks an image passes before anything of it is used; false after one
// report when refused.
bool GAME_checkimage(ByteSpan image);
