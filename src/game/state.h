// The game-wide and per-play values that game flow keeps and the on-field
// simulation reads: one record of each, plain values on the game thread.
#pragma once

#include "game/records/state.h"
#include "game/savedgame.h"
#include "platform/bytes.h"

#include <cstdint>

// Writes the live game into an image (a play handle per team: see TEAM_write;
// at most 8 controllers, then 0xFF).
void GAME_writeimage(uint8_t* image);
// Reads an image into the live game, all but the controllers; the team
// records keep their live book and profile words unless the game kind is 9
// (a replay).  False (reported, nothing changed) when GAME_checkimage refuses
// the image or a current play does not resolve.
bool GAME_readimage(ByteSpan image);
// Puts an image's controllers (those valid now, in order), its two team
// records whole (their current plays unresolved), the side words and the two
// team ids of the set-up back; false (reported, nothing changed) when refused.
bool GAME_readsavedteams(ByteSpan image);

// The skill setting when a human plays the side, else 1.
int16_t GAME_sideskill(int32_t side);
