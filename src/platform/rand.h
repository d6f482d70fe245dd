// The game's one random-number generator: a 32-bit seed shared by all game
// logic and drawn on the game thread only.
#pragma once

#include <cstdint>

void RAND_setseed(uint32_t seed);
uint32_t RAND_getseed();
// Advances the seed once and returns it.
uint32_t RAND_next();
// 0..n-1 for n of 1..65535 (n is taken modulo 65536; 0 yields 0); advances the
// seed exactly as RAND_next does.
uint32_t RAND_range(uint32_t n);
