// The game-wide and per-play values that game flow keeps and the on-field
// simulation reads: one record of each, plain values on the game thread.
#pragma once

#include "game/records/state.h"
#include "platform/bytes.h"

#include <cstdint>

// The saved game in progress: the present byte, the two team records and the
// situation between plays.
constexpr uint32_t SAVEDGAME_BYTES = 23098;
// Writes the live game into an image (a play handle per team: see TEAM_write).
void GAME_writeimage(uint8_t* image);
// Reads an image into the live game; false (nothing changed) when the bytes
// are short or a stored index is out of range.
bool GAME_readimage(ByteSpan image);

// The skill setting when a human plays the side, else 1.
int16_t GAME_sideskill(int32_t side);
