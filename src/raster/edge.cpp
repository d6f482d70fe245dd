// The set-up's tables of reciprocals and powers of two, and the edge record
// set-up that reads them.
#include "raster/edge.h"

#include "raster/setup.h"

#include <array>

namespace {

const std::array<float, RAST_RECIPROCALS> reciprocals = [] {
    std::array<float, RAST_RECIPROCALS> r{};
    // Index 0, from an edge shorter than one sub-pixel row, gets a finite value instead of a
    // division by zero.
    r[0] = 2.0f;
    for (uint32_t n = 1; n < RAST_RECIPROCALS; ++n)
        r[n] = 1.0f / static_cast<float>(n);
    return r;
}();

const std::array<float, 32> powers = [] {
    std::array<float, 32> p{};
    float value = 1.0f;
    for (float& entry : p) {
        entry = value;
        value *= 2.0f;
    }
    return p;
}();

} // namespace

const float* const RAST_reciprocals = reciprocals.data();
const float* const RAST_powers = powers.data();

// upper must not lie below lower: dy is unsigned, so a negative height would wrap to a huge one.
void RAST_edgesetup(const InternalVertex* upper, EdgeRecord* edge, const InternalVertex* lower, uint32_t* overflow)
{
    edge->dx = int64_t{lower->x} - upper->x;
    edge->dy = static_cast<uint32_t>(lower->y) - static_cast<uint32_t>(upper->y);
    edge->starty = upper->y;
    edge->x = upper->x;
    const uint32_t shift = RAST_subpixelbits <= 16 ? 16 - RAST_subpixelbits : 0;
    // With 4 sub-pixel bits a 3-pixel edge gives 0x30000 >> 12 = 48, so rdy is 1/48; 600 pixels
    // give 9600, which sets the 8192 bit in overflow.
    const uint32_t index = edge->dy >> shift;
    edge->rdy = RAST_reciprocals[index & (RAST_RECIPROCALS - 1)];
    *overflow |= index & ~(RAST_RECIPROCALS - 1);
}
