// The ball as the players' code calls it.
#pragma once

#include <cstdint>

// The carrier lets go of the ball, which takes the state.
void BALL_loose(int32_t state);
// Puts the ball at the spot of the next snap.
void BALL_placeatspot();
