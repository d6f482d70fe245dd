// pigskinsw's box draw (display type 17): callbacks on the box's bucket draw
// its frame with the two-colour lines, the 640 x 480 layout centred on the
// screen.
#pragma once

#include "graphics/box.h"

#include <cstdint>

void BOX_drawoutline(void* object);
void BOX_drawrunning(void* object);
// One centred line of 16.16 layout pixels from colour a to colour b: the
// 16-bit two-colour line on a 16-bit target, else the 8-bit one.
void BOX_drawline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, BoxColour a, BoxColour b);
