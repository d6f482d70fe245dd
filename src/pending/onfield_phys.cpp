// Placeholder until the flight physics are built: the vector of a heading,
// by its formula.
#include "onfield/phys.h"
#include "scene/fixmath.h"

int32_t PHYS_anglevector(int32_t angle, int32_t out[2], int32_t length)
{
    out[0] = static_cast<int32_t>((int64_t{length} * FIX_sin(angle)) >> 16);
    out[1] = static_cast<int32_t>((int64_t{length} * FIX_cos(angle)) >> 16);
    return out[1];
}
