// The on-field mode routines that other subsystems recognise in the mode slot.
#pragma once

#include <cstdint>

// One frame of the game on the field.
intptr_t GAME_frame(int32_t slots);
// Ends the game on a quit, as its frame does when it sees one: reported as
// kind 7 (unless in the "FINAL" wait, after the end's report) and torn down.
void GAME_quit();
// The wait after the end-of-game "FINAL" display.
intptr_t GAME_finalmode(int32_t slots);
