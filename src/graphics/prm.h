// The prm layer: prim sets of 2D screen items composed from pictures, fonts and
// sprites.
#pragma once

#include <cstdint>

// 1 while a main prim set is loaded, else 0.
int32_t prmPrimsLoaded();
