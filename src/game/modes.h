// The on-field mode routines that other subsystems recognise in the mode slot.
#pragma once

#include <cstdint>

// One frame of the game on the field.
intptr_t GAME_frame(int32_t slots);
// The wait after the end-of-game "FINAL" display.
intptr_t GAME_finalmode(int32_t slots);
