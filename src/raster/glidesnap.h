// The Glide back end's vertex preparation: positions snapped to 1/8 pixel and
// texture coordinates divided by w and scaled.
#pragma once

#include "host/glide.h"

#include <cstdint>

// For each vertex: x and y become (v + 1572864) - 1572864 in single
// precision (24-bit mantissa, so 1/8 pixel steps); s/w and t/w of the first
// texture unit become s * (1/w) * the s scale and t * (1/w) * the t scale of
// the Glide back end (render states 44 and 48).  A count of 0 does nothing.
void RAST_glidevertexsnap(HostGrVertex* vertices, uint32_t count);
