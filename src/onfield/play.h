// The play-wide values' reset; the values themselves are records that the
// engine floors read too (onfield/records/play.h).
#pragma once

#include "onfield/phys.h"
#include "onfield/records/play.h"

// Clears the play-wide values for a new play (the ball object stays).
void ONF_resetplay();
