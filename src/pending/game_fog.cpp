// Placeholder until the game set-up is built: no game has fog.
#include "game/fog.h"

FogSettings GAME_fog = {};
