// Values of the game flow's placeholders that tests set.
#pragma once

#include <cstdint>

// What GAME_savedgamepresent answers.
extern int32_t PENDING_savedgame;
