// What a human side may call before the snap: an audible, its original play
// back, and the play words the on-field commands look at.
#pragma once

#include <cstdint>

// The game's current-play word (-1 while unset), and per side its original
// play and its pending play (-1 while unknown).
extern int16_t GAME_currentplay;
extern int16_t GAME_originalplays[2];
extern int16_t GAME_pendingplays[2];
// 1 while the game takes no timeout.
extern uint8_t GAME_notimeout;

// Calls audible n (3..8) for the side before the snap.
void GAME_callaudible(int32_t side, int32_t audible);
// Returns the side to its original play.
void GAME_originalplay(int32_t side);
