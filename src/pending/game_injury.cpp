// Placeholder until the injuries are built: there is no injured-player
// camera to release.
#include "game/penalty.h"

void INJ_stopcamera() {}
