// Set while a saved game is being rebuilt by the game start.
#pragma once

#include "game/savedgame.h"

#include <cstdint>

extern int32_t resumeFlag;
