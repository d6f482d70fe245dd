// The game's sound effects as the menus and the game play them.
#pragma once

#include <cstdint>

// Plays game sound `sound` at volume 0..127 and pan 0..31 (16 the centre),
// releasing its previous voice first; the voice handle or a negative code.
int32_t SND_playfx(int32_t sound, int32_t volume, int32_t pan);
