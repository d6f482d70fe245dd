// The generator's steps on a seed of the caller's: a layer that draws off the
// game thread (the sound tick) keeps a stream of its own, so that its draws,
// which follow the machine's timing, never move the game's.
#pragma once

#include <cstdint>

// Advances the seed once and returns it, as RAND_next does with the game's.
uint32_t RAND_nextof(uint32_t& seed);
// 0..n-1 as RAND_range gives them, from the caller's seed.
uint32_t RAND_rangeof(uint32_t& seed, uint32_t n);
