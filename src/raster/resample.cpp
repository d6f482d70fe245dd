// The rasterizer's image halving and doubling.
#include "raster/resample.h"

#include "graphics/palette.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr uint32_t LANES_LOW7 = 0x7F7F7F7F; // clears the bit a lane shifts into its neighbour

uint32_t rast_load(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// floor((floor(x/2) + floor(y/2)) / 2) in each byte lane; no lane carries
// into the next since both halves stay below 128.
uint32_t rast_halfpair(uint32_t x, uint32_t y)
{
    return ((((x >> 1) & LANES_LOW7) + ((y >> 1) & LANES_LOW7)) >> 1) & LANES_LOW7;
}

uint8_t rast_average(uint8_t a, uint8_t b)
{
    return PAL_halfblend[b][a];
}

} // namespace

void RAST_downsample2x2(const void* source, void* destination, uint32_t width, uint32_t height, int32_t sourcepitch,
                        int32_t destinationpitch)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (uint32_t y = 0; y < height / 2; ++y) {
        const uint8_t* upper = in + static_cast<ptrdiff_t>(2 * y) * sourcepitch;
        const uint8_t* lower = upper + sourcepitch;
        uint8_t* row = out + static_cast<ptrdiff_t>(y) * destinationpitch;
        for (uint32_t x = 0; x < width / 2; ++x) {
            uint32_t a = rast_load(upper + 8 * static_cast<size_t>(x));
            uint32_t c = rast_load(upper + 8 * static_cast<size_t>(x) + 4);
            uint32_t b = rast_load(lower + 8 * static_cast<size_t>(x));
            uint32_t d = rast_load(lower + 8 * static_cast<size_t>(x) + 4);
            uint32_t pixel = rast_halfpair(a, b) + rast_halfpair(c, d);
            std::memcpy(row + 4 * static_cast<size_t>(x), &pixel, 4);
        }
    }
}

void RAST_enlarge2x(const uint8_t* source, uint8_t* destination, uint32_t width, uint32_t height)
{
    // Only whole groups of four, and no more than a page row can hold doubled.
    uint32_t columns = std::min(width / 4 * 4, RAST_PAGEPITCH / 2);
    if (columns == 0) return;
    uint32_t written = 2 * columns - 1; // the last odd column has no right neighbour
    for (uint32_t r = 0; r < height; ++r) {
        const uint8_t* in = source + static_cast<size_t>(r) * RAST_PAGEPITCH;
        uint8_t* out = destination + static_cast<size_t>(2 * r) * RAST_PAGEPITCH;
        for (uint32_t x = 0; x < columns; ++x) {
            out[2 * x] = in[x];
            if (x + 1 < columns) out[2 * x + 1] = rast_average(in[x], in[x + 1]);
        }
    }
    for (uint32_t r = 0; r + 1 < height; ++r) {
        const uint8_t* above = destination + static_cast<size_t>(2 * r) * RAST_PAGEPITCH;
        const uint8_t* below = above + 2 * RAST_PAGEPITCH;
        uint8_t* out = destination + static_cast<size_t>(2 * r + 1) * RAST_PAGEPITCH;
        for (uint32_t col = 0; col < written; ++col)
            out[col] = rast_average(above[col], below[col]);
    }
}
