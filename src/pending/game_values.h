// Values of the game flow's placeholders that tests set.
#pragma once

#include <cstdint>

// What GAME_savedgamepresent answers.
extern int32_t PENDING_savedgame;
// What the offence, defence and special-teams ratings (0-100) answer.
extern int32_t PENDING_teamratings[3];
