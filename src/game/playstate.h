// The state of the play in progress that other layers read.
#pragma once

#include <cstdint>

// 1 while the ball is dead (between plays), else 0.
int32_t GAME_balldead();
