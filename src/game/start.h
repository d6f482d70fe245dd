// The mode routines that begin an on-field game, which the loading screen
// recognises in the mode slot.
#pragma once

#include <cstdint>

// Builds a new game and installs the on-field mode.
intptr_t GAME_start(int32_t slots);
// Resumes the saved game in progress.
intptr_t GAME_resumemode(int32_t slots);
