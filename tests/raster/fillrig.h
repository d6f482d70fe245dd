// The fillers' test set-up: clip bounds and the display's channels, a 16-bit
// and an 8-bit texture page, 16.16 vertices and packet building.
#pragma once

#include "raster/fill.h"

#include <cstdint>
#include <vector>

namespace rastertest {

// Display channels of a 5:5:5 or a 5:6:5 target.
void channels555();
void channels565();

// Clip bounds of the fillers: VIEW_current at (left, top) (null when both are
// 0), RAST_clipright and RAST_clipbottom; restored by the destructor.
class ClipScope {
public:
    ClipScope(int32_t left, int32_t top, uint16_t right, uint16_t bottom);
    ~ClipScope();
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;
};

// Every page number reads this 16-bit page (null: no memory); restored to the
// texture manager's pages by resetwidepage().
void setwidepage(const uint16_t* page);
void resetwidepage();

// A 16.16 vertex from whole or fractional pixels.
inline RasterVertex at(double x, double y, int16_t u = 0, int16_t v = 0)
{
    return RasterVertex{static_cast<int32_t>(x * 65536.0), static_cast<int32_t>(y * 65536.0), u, v, 0};
}

// A packet of the given type: 128 bytes, flags and type set, the rest 0.
std::vector<uint8_t> packet(uint8_t type, uint8_t flags = 0, uint8_t flags2 = 0);
void put32(std::vector<uint8_t>& packet, uint32_t offset, uint32_t value);
void put16(std::vector<uint8_t>& packet, uint32_t offset, uint32_t value);

} // namespace rastertest
