// Set while a saved game is being rebuilt by the game start.
#pragma once

#include <cstdint>

extern int32_t resumeFlag;

// Non-zero while a game in progress is held for resuming.
int32_t GAME_savedgamepresent();
