// A memory target for the span set-up, a texture page source and a small
// test palette with its drawing tables, so that the set-up's tests see every
// pixel it writes.
#pragma once

#include "raster/setup.h"

#include <cstdint>
#include <vector>

namespace rastertest {

class Rig {
public:
    // A width x height surface of 8 or 16 bits per pixel whose rows are
    // padding bytes longer than needed; every byte starts as fill.
    Rig(uint32_t width, uint32_t height, uint32_t depth, uint32_t padding = 0, uint8_t fill = 0);
    ~Rig();
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    void clear(uint8_t fill = 0);
    // Pixel (x, y) as stored: a palette index or a 16-bit pixel.
    uint32_t at(uint32_t x, uint32_t y) const;
    // The surface as 0x00RRGGBB through the test palette (8 bits) or 5:6:5.
    std::vector<uint32_t> rgb() const;
    // True when some byte after a row's pixels or outside the surface changed.
    bool paddingtouched() const;

    uint32_t width, height, depth;
    int32_t pitch;
    uint8_t fillbyte;
    std::vector<uint8_t> memory; // guard rows above and below the surface
    uint8_t* surface;
};

// The page RAST_triangle reads for every page number (null: no memory).
void setpage(const uint8_t* page);
// A page whose texels hold their column (u) or their row (v).
const uint8_t* upage();
const uint8_t* vpage();

// A 3-3-2 palette (PAL8_entries, PAL_pixels as 5:6:5) and tables built from
// it by simple rules: level L scales each channel by L/16, the dither
// choices are the neighbouring levels, curve row j holds level
// (k / 8 + j + 8) & 31 at column k.
void testpalette();
// The colour of index i in the test palette, 0x00RRGGBB.
uint32_t testcolour(uint32_t index);

// Inputs back to their start values, flags 0, the table built.
void resetinputs();

inline SetupVertex vertex(int16_t x, int16_t y, uint8_t u = 0, uint8_t v = 0, uint16_t shade = 16)
{
    return SetupVertex{x, y, u, v, {0, 0}, shade};
}

} // namespace rastertest
