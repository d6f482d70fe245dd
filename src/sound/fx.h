// The game's sound effects as the menus and the game play them.
#pragma once

#include <cstdint>

// Plays game sound `sound` at volume 0..127 and pan 0..31 (16 the centre),
// releasing its previous voice first; the voice handle or a negative code.
int32_t SND_playfx(int32_t sound, int32_t volume, int32_t pan);
// Releases the sound's voice when it has one.
void SND_stopfx(int32_t sound);
// 1 while the sound's voice plays.
int32_t SND_fxplaying(int32_t sound);
// Sets a marker of the music track (the crowd's music cues).
void SND_trackmarker(int32_t marker);
